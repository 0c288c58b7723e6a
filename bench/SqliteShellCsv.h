#pragma once

// The yardstick of the CSV export benches: the sqlite3 shell writing a
// select of an unencrypted database as CSV, as a seller's script would.

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace daxbench {

/// Runs "sqlite3 -csv <database> <select> > <output>" once per iteration;
/// rows: how many rows the select gives.
inline void RunSqliteShellCsv(benchmark::State& state, const std::filesystem::path& database,
                              const std::string& select, const std::filesystem::path& output,
                              int rows)
{
    const std::string command =
        "sqlite3 -csv '" + database.string() + "' '" + select + "' > '" + output.string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("the sqlite3 shell failed");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace daxbench
