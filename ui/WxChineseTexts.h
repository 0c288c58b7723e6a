#pragma once

// The texts wx itself shows (stock buttons, the property grid's messages,
// file-dialog filters) in simplified Chinese, whatever the environment's
// language: the program's own texts are Chinese and sellers read no other.

/// Loads wx's zh_CN catalogue; false when it is not installed (the texts
/// stay English then). Call once on the UI thread before windows are made.
bool UseChineseWxTexts();
