#pragma once
#include <span>
#include <string>

#include "help/help_topic.h"

namespace kesh {

// One line of a key reference: the keys (nn stands for digits typed after them) and what
// they do, short enough for a 40-column screen.
struct KeyEntry {
    const char* keys;
    const char* action;
};

struct KeyReference {
    HelpTopic topic;
    const char* title;
    std::span<const KeyEntry> entries;
};

// Widths every entry keeps to, so that an entry is one row of the 40-column screen.
constexpr int KEY_WIDTH = 7;
constexpr int ACTION_WIDTH = 31;

// Every menu and editor's reference, the main loop first. The F1 screens and the README's key
// reference are both made from these.
std::span<const KeyReference> keyReferences();
const KeyReference& keyReference(HelpTopic topic);
// The keys of the window and the terminal themselves, which the program never sees.
std::span<const KeyEntry> frontEndKeys();

// The topic of the command a main-loop key starts (the main loop's own for the others).
HelpTopic topicOfMainKey(int key);

// The whole reference as Markdown: one table a menu, then the front-end's keys.
std::string keyReferenceMarkdown();

}  // namespace kesh
