/*
 * Builds the Chinese message for a failed open around the path.
 */
#include "common/ImportMessages.h"

std::wstring OpenFileFailedMessage(std::wstring_view path)
{
    std::wstring text = L"打开";
    text += path;
    text += L"文件失败，请确认该文件是否存在，或者该文件正在被打开!";
    return text;
}
