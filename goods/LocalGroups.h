#pragma once

// The statements behind the local pane's group commands (table localgroup
// and the local_groupid of localshortitem). Without a database every
// statement gives -1 and nothing is stored. UI thread.

#include <functional>
#include <string>

class CSQLite3DBEx;

inline constexpr const wchar_t* kNewLocalGroupName = L"新建分组";
inline constexpr const wchar_t* kLocalGroupQuestionCaption = L"操作提示";
inline constexpr const wchar_t* kMoveGoodsQuestion =
    L"是否将当前分组下宝贝，设定到新建分组下，\r\n如果你选取消，当前分组下宝贝分组状态将设定为未分"
    L"组";

/// Runs one statement of the pane: the database's change count, -1 without
/// a database or for an empty statement, -2 on an SQL error.
int ExecGoodsSql(CSQLite3DBEx* goodsDb, const std::wstring& sql);

enum class AddLocalGroupResult {
    /// The goods count of the parent could not be read: nothing was added.
    Ended,
    /// The group row could not be stored.
    NotStored,
    Added,
};

/// Adds group newId under parentCid. When the parent group has no
/// sub-groups yet, its goods are either moved into the new group or made
/// ungrouped, as moveGoods answers (asked only when the group holds goods).
/// The goods stay where they were unless the group row is stored too.
AddLocalGroupResult AddLocalGroup(CSQLite3DBEx* goodsDb, int parentCid, int newId,
                                  bool parentHasSubGroups, const std::function<bool()>& moveGoods);

/// Renames the group; false for an empty name or a refused write (the edit
/// is refused). Group 0 is not stored, so only the tree changes.
bool RenameLocalGroup(CSQLite3DBEx* goodsDb, int cid, const std::wstring& name);

/// Makes the group's goods ungrouped and deletes its row, both or neither;
/// false when the database refused.
bool DeleteLocalGroup(CSQLite3DBEx* goodsDb, int cid);
