/*
 * Both calls filter one key stream: a poll has to take a key to recognise F1, so another key is
 * parked in waiting_ until readKey hands it out.
 */
#include "help/help_keyboard.h"

#include "help/help_screen.h"

namespace kesh {

// The help reads keys_ directly, so F1 pressed inside it just turns the page and cannot open a
// second help.
void HelpKeyboard::showHelp() { showKeyReference(screen_, keys_, topic_ ? *topic_ : HelpTopic::MainLoop); }

int HelpKeyboard::keyReady() {
    if (waiting_) return 255;
    if (!keys_.keyReady()) return 0;
    const int key = keys_.readKey();
    if (key == HELP_KEY) {
        showHelp();
        return 0;
    }
    waiting_ = key;
    return 255;
}

int HelpKeyboard::readKey() {
    if (waiting_) {
        const int key = *waiting_;
        waiting_.reset();
        return key;
    }
    for (;;) {
        const int key = keys_.readKey();
        if (key != HELP_KEY) return key;
        showHelp();
    }
}

}  // namespace kesh
