#include "workbench/workbench.h"

#include "plots/windows.h"

namespace kesh {

void showWorkbenchHelp(Session& s) {
    clearWorkbenchWindow(s, 'm');
    s.screen.setCursor(0, 3, 0);
    // The help says 12 lines for 'e' and names '6' among the bar charts; kept as it reads.
    s.screen.printf("a,h     - a priori estimates, entropy\n");
    s.screen.printf("m,M,g,G - sample evolution\n");
    s.screen.printf("xy      - selfconsistent probabilities\n");
    s.screen.printf("xij     - iterated s-c probabilities\n");
    s.screen.printf("t       - graph 2 block probabilities\n");
    s.screen.printf("123456  - n-block bar charts\n");
    s.screen.printf("+-      - change color pallette\n");
    s.screen.printf("e       - 12 lines evolution\n");
    s.screen.printf("/?(clear screen, show menu), <cr>(exit)\n");
}

}  // namespace kesh
