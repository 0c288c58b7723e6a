/*
 * Three helpers for the stock core tests. GoodsDatabaseTest opens a goods database in a temporary
 * folder before a test and removes the folder afterwards; rows go in through AddGood and come back
 * through Ids. RecordingSink collects the log and status texts that a job reports. MemoryTree
 * stands in for the tree control behind IStockTree: loaders insert nodes through the interface,
 * and a test compares the result with the text from Dump or makes insertions fail by setting
 * failAfter.
 */
#pragma once

// The world of the stock core tests: a goods database of a fresh database
// folder, goods rows put straight into it, and a tree in memory for the
// pane loaders.

#include "common/JobSink.h"
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/UserStockDB.h"
#include "goods/StockTree.h"
#include "tests/support/TestData.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace daxtest {

class GoodsDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root folder has to be set before the open, so that the database is created in this
        // test's own folder.
        m_root = MakeTempDir("goods");
        SetDatabaseRootFolder(m_root);
        ASSERT_EQ(m_db.Open(L"stockshop", 2), 1);
    }
    void TearDown() override
    {
        // Close first: an open database file cannot be deleted on Windows, and this form of
        // remove_all throws when it fails.
        m_db.close();
        SetDatabaseRootFolder({});
        std::filesystem::remove_all(m_root);
    }
    /// A goods row of table (shortitem or localshortitem).
    void AddGood(const char* table, const std::wstring& numIid, int banner,
                 const std::wstring& sellerCids = L"", const std::wstring& cid = L"",
                 int localGroup = 0, const std::wstring& dbmodified = L"2026-01-01 00:00:00")
    {
        // A failed assertion here leaves AddGood but not the calling test, which then runs on
        // without the row.
        ASSERT_EQ(m_db.ExecDMLWide(L"insert into " + Utf8ToWide(table) +
                                   L"(num_iid,banner,seller_cids,cid,local_groupid,dbmodified) "
                                   L"values('" +
                                   numIid + L"'," + std::to_wstring(banner) + L",'" + sellerCids +
                                   L"','" + cid + L"'," + std::to_wstring(localGroup) + L",'" +
                                   dbmodified + L"')"),
                  1);
    }
    /// The num_iids the statement selects, in its order.
    std::vector<std::wstring> Ids(const std::wstring& sql)
    {
        std::vector<std::wstring> ids;
        CppSQLite3Table rows = m_db.GetTableWide(sql);
        for (int r = 0; r < rows.numRows(); ++r) {
            rows.setRow(r);
            // Field indexes count from 0, so the statement has to select num_iid as its third
            // column.
            ids.push_back(Utf8ToWide(rows.getStringField(2)));
        }
        return ids;
    }

    std::filesystem::path m_root;
    CUserStockDB m_db;
};

/// Keeps what a job reports; any thread.
class RecordingSink : public IJobSink {
public:
    void Log(LogSeverity, std::wstring text) override
    {
        std::lock_guard lock(m_mutex);
        lines.push_back(std::move(text));
    }
    void SetStatus(int, std::wstring text) override
    {
        std::lock_guard lock(m_mutex);
        status.push_back(std::move(text));
    }
    // Reads lines without taking the lock, so call it after the job has stopped reporting.
    bool Has(const std::wstring& line) const
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::vector<std::wstring> lines;
    std::vector<std::wstring> status;

private:
    std::mutex m_mutex;
};

/// A tree in memory; node ids count from 1, node 0 is the invisible root.
class MemoryTree : public IStockTree {
public:
    struct Node {
        std::wstring text;
        int data = 0;
        StockTreeNode parent = 0;
        std::vector<StockTreeNode> children;
        bool expanded = false;
    };
    /// Insertions fail from this count of nodes on (0: never).
    size_t failAfter = 0;

    MemoryTree() { m_nodes[0] = {}; }
    StockTreeNode AppendItem(StockTreeNode parent, const std::wstring& text, int data) override
    {
        return Insert(parent, text, data, false);
    }
    StockTreeNode InsertFirstItem(StockTreeNode parent, const std::wstring& text, int data) override
    {
        return Insert(parent, text, data, true);
    }
    // Unlinks the children but leaves their entries in m_nodes: At still finds them, and they
    // still count towards failAfter.
    void DeleteChildren(StockTreeNode node) override { m_nodes[node].children.clear(); }
    void Expand(StockTreeNode node) override { m_nodes[node].expanded = true; }
    std::vector<StockTreeNode> Children(StockTreeNode node) const override
    {
        return m_nodes.at(node).children;
    }
    std::wstring GetText(StockTreeNode node) const override { return m_nodes.at(node).text; }
    void SetText(StockTreeNode node, const std::wstring& text) override
    {
        m_nodes[node].text = text;
    }
    int GetData(StockTreeNode node) const override { return m_nodes.at(node).data; }
    const Node& At(StockTreeNode node) const { return m_nodes.at(node); }

    /// The subtree as text: "name:data[child,child]".
    std::wstring Dump(StockTreeNode node = 0) const
    {
        std::wstring text;
        // Depth first, in display order. A node a (1) with child b (2), followed by a sibling c
        // (3), gives "a:1[b:2],c:3". The expanded flag is left out, so check it through At.
        for (StockTreeNode child : m_nodes.at(node).children) {
            if (!text.empty())
                text += L",";
            text += m_nodes.at(child).text + L":" + std::to_wstring(m_nodes.at(child).data);
            if (!m_nodes.at(child).children.empty())
                text += L"[" + Dump(child) + L"]";
        }
        return text;
    }

private:
    StockTreeNode Insert(StockTreeNode parent, const std::wstring& text, int data, bool first)
    {
        // The root counts in size(), so failAfter = 3 lets three insertions through (sizes 1, 2
        // and 3) and refuses the fourth at size 4. The 0 returned means failure, as new ids start
        // at 1.
        if (failAfter != 0 && m_nodes.size() > failAfter)
            return 0;
        const StockTreeNode id = m_next++;
        m_nodes[id] = {text, data, parent, {}, false};
        auto& children = m_nodes[parent].children;
        children.insert(first ? children.begin() : children.end(), id);
        return id;
    }

    std::map<StockTreeNode, Node> m_nodes;
    StockTreeNode m_next = 1;
};

} // namespace daxtest
