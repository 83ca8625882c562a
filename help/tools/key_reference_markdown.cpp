// Prints the key reference as the README holds it.
#include <cstdio>

#include "help/key_reference.h"

int main() {
    std::fputs(kesh::keyReferenceMarkdown().c_str(), stdout);
    return 0;
}
