#pragma once
// What the store's two source files share about its rows: how they are read and bound.
#include <sqlite3.h>
#include <string>

namespace brimoza {

inline constexpr const char* SelectAllRows = "SELECT key, int_value, text_value FROM prefs";

inline std::string ColumnText(sqlite3_stmt* row, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

inline bool BindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    // SQLITE_STATIC avoids a copy: the text outlives the step, and bindings are cleared after it.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

}   // namespace brimoza
