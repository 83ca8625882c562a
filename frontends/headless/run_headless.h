#pragma once

namespace kesh {

// kesh --headless [--seed N] [--clock "YYYY-MM-DD HH:MM:SS"] [--scale N]
//      (--keys SCRIPT | --keys-file FILE) [--png FILE] [--text FILE]
// Exit 0 at the end of the script, 2 for a bad option or token, 1 for any other failure.
int runHeadless(int argc, char** argv);

}  // namespace kesh
