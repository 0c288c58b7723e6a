#pragma once

// A print device that keeps what it is given: each document's name and
// pages, in order. Text is measured without fonts (ASCII half an em wide,
// other characters a whole em, the em being the font's points at the device
// resolution). For tests of the engine and of the dialogs built on it; its
// state is open to them.

#include "printing/PrintDevice.h"
#include "printing/PrintPage.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class CPrintPageRecorder final : public CPrintDevice {
public:
    struct Document {
        std::wstring name;
        std::vector<CPrintPage> pages;
        bool ended = false;
    };

    explicit CPrintPageRecorder(PrintResolution ppi) : resolution(ppi) {}

    PrintResolution Resolution() const override { return resolution; }
    std::chrono::milliseconds DocumentSpan() const override { return documentSpan; }
    int CharWidth(int font, wchar_t c) override;
    int LineHeight(int font) override;
    bool LoadPicture(const std::wstring& path) override;
    bool StartDocument(const std::wstring& name) override;
    void PrintPage(const CPrintPage& page) override;
    bool EndDocument() override;
    bool DocumentsFinalAtJobEnd() const override { return finalAtJobEnd; }
    bool EndJob() override;

    /// Paths LoadPicture accepts.
    std::set<std::wstring> pictures;
    /// Asked before each document start; false refuses it (a busy printer).
    std::function<bool()> acceptDocument;
    /// What EndDocument answers.
    bool endDocumentResult = true;
    /// What DocumentsFinalAtJobEnd answers: a file target when set.
    bool finalAtJobEnd = false;
    /// What EndJob answers.
    bool endJobResult = true;
    /// How often EndJob was called.
    int jobEnds = 0;
    /// What DocumentSpan answers: one page per document unless set.
    std::chrono::milliseconds documentSpan{};

    std::vector<Document> documents;
    int refusedStarts = 0;
    /// Each path LoadPicture was asked about, in order.
    std::vector<std::wstring> pictureLoads;
    const PrintResolution resolution;
};
