// A kept survey table as it comes, carried on: its rows counted or the table refused, and the
// settings that differ named, never a crash. The input is the kept file; the header this run
// would write is a fixed one.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

#include "files/survey_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string kept(reinterpret_cast<const char*>(data), size);
    const std::string header = "# kesh survey --rules elementary:0-9 --unique --columns lambda --seed 1\nplace,number,lambda\n";
    (void)kesh::settingsDifference(kept, header);
    (void)kesh::csvFieldCount(kept);
    char path[] = "/tmp/kesh_survey_table_fuzz_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    const bool whole = write(fd, kept.data(), kept.size()) == static_cast<ssize_t>(kept.size());
    close(fd);
    if (whole)
        for (const bool withHeader : {true, false}) {
            try {
                (void)kesh::keptRows(path, header, withHeader, 3, 0);
            } catch (const kesh::SurveyTableRefused&) {
            }
        }
    unlink(path);
    return 0;
}
