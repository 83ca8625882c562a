#pragma once

namespace kesh {

// Which key reference F1 shows: the menu or editor that reads the keys now.
enum class HelpTopic {
    MainLoop,
    RuleEditor,
    BornLiveEditor,
    TotalisticEditor,
    StoredRuleChooser,
    LineEditor,
    Evolution,
    Workbench,
    DeBruijn,
};

// The topic for as long as the scope lasts; the one before it comes back at its end.
class HelpScope {
public:
    HelpScope(HelpTopic& current, HelpTopic topic) : current_(current), before_(current) { current = topic; }
    ~HelpScope() { current_ = before_; }
    HelpScope(const HelpScope&) = delete;
    HelpScope& operator=(const HelpScope&) = delete;

private:
    HelpTopic& current_;
    HelpTopic before_;
};

}  // namespace kesh
