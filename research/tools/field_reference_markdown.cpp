// Prints docs/columns.md, the reference of every field the research subcommands write; a test
// keeps the file equal to it.
#include <cstdio>

#include "research/field_reference.h"

int main() {
    std::fputs(kesh::research::fieldReferenceMarkdown().c_str(), stdout);
    return 0;
}
