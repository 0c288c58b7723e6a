#pragma once

// What the print-template tables (delivery notes, exchange sheets) share:
// an entry of a template list and the outcome of a write, so the template
// managers handle both alike.

#include <string>

/// One entry of a manager's list (and a chooser's).
struct TemplateListRow {
    int id = 0;
    std::wstring name;
    int position = 0;
};

/// The outcome of a write: the statement's change count (or the new row id
/// of an insert); on failure ok is false and error holds the database's
/// reason, for the message the manager shows. A write that succeeded may
/// still carry an error about what followed it (an element file not moved).
struct TemplateWrite {
    bool ok = false;
    int value = 0;
    std::wstring error;
};
