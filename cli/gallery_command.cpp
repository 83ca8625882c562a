// kesh gallery: two space-time pictures of every rule of a set and a page (index.html) of
// their cards, each with the rule's class and chosen column values, to filter and sort, and
// a link to the workbench page. The rules are made on every core; the page is written last,
// whole, and only then do its pictures take the place of the earlier ones.
#include <atomic>
#include <chrono>
#include <optional>

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/progress_bar.h"
#include "cli/stop_signal.h"
#include "files/format_error.h"
#include "research/each_place.h"
#include "research/gallery.h"
#include "research/gallery_folder.h"
#include "research/gallery_page.h"
#include "research/rule_set.h"

namespace kesh::cli {

namespace {

// The options are parsed into one struct, checked, and turned into a folder of pictures with a
// page over them. addGallery only stores a closure in run; runGallery does the work once that
// closure is called. It settles the rule set, columns and settings first, then opens the folder,
// draws the cards in parallel and commits them together with the page. A bad option or folder
// surfaces as BadArgument before any card is drawn, and a stopped run returns before the commit.
struct GalleryOptions {
    std::string rules;
    bool unique = false;
    std::string columns = "class,inputentropy,damage,compress";
    std::string output;
    bool force = false;
    RuleRunOptions run;
    research::GalleryPicture picture;
    std::string site = "../index.html";
};

int runGallery(const GalleryOptions& o) {
    research::RuleSet set;
    std::vector<std::string> columns;
    research::SurveySettings settings = o.run.settings();
    try {
        set = research::RuleSet::parse(o.rules);
        // Reduced before the family, the size and the places are read, so total, the file stems
        // and the progress bar all count the reduced set.
        if (o.unique) set = set.unique();
        columns = research::galleryColumns(o.columns);
        // The numbering comes from the parsed set, so it has to be filled in before checkRing, the
        // cards and the page see the settings.
        settings.numbering = set.family();
        research::checkRing(columns, settings);
    } catch (const research::RuleSetError& e) {
        throw BadArgument(e.what());
    } catch (const std::invalid_argument& e) {
        throw BadArgument(e.what());
    }
    // Held in an optional so that the constructor can run inside the try while the folder itself
    // lives on to the commit at the end.
    std::optional<research::GalleryFolder> folder;
    try {
        folder.emplace(o.output, o.force);
    } catch (const FormatError& e) {
        throw BadArgument(e.what());
    }

    const uint64_t total = set.size();
    // Rules, stems and cards share one index, the place in the set. The first two are complete
    // before the threads start, so the workers only read them.
    std::vector<RuleText> rules;
    for (uint64_t place = 0; place < total; ++place) rules.push_back(set.ruleAt(place, o.run.seed));
    const std::vector<std::string> stems = research::galleryStems(rules);
    // Sized in advance: each worker fills the slot of its own place, so nothing reallocates under
    // another thread and the cards end in set order whichever finishes first.
    std::vector<research::GalleryCard> cards(total);
    const StopOnSignal signal;
    std::atomic<bool> stop{false};
    uint64_t done = 0;
    {
        ProgressBar bar("gallery", "rules", total, 0);
        done = research::forEachPlace(
            total, o.run.threadCount(),
            [&](uint64_t place) {
                cards[place] = research::galleryCard(rules[place], place, set.numberAt(place), columns,
                                                     settings, o.picture, folder->pictures(), stems[place]);
            },
            stop,
            [&](uint64_t rulesDone) {
                bar.update(rulesDone);
                // The signal is polled only here and passed on through the atomic flag, so a stop
                // request takes effect no sooner than the next progress call.
                if (signal.requested()) stop = true;
            },
            std::chrono::milliseconds(100));
        bar.finish(done);
    }
    // The test is on the count, not on the stop flag: if the signal comes when 256 of 256 rules
    // are done, the page is still written.
    if (done < total) {
        std::fprintf(stderr, "kesh gallery: stopped after %llu of %llu rules; no page written\n",
                     static_cast<unsigned long long>(done), static_cast<unsigned long long>(total));
        // The shell's convention for a run ended by an interrupt: 128 plus signal number 2.
        return 130;
    }
    research::GalleryRun run;
    run.title = "kesh gallery --rules " + o.rules + (o.unique ? " --unique" : "");
    run.columns = o.columns;
    run.survey = settings;
    run.picture = o.picture;
    run.site = o.site;
    folder->commit(cards, research::galleryPage(run, research::rowFields(columns), cards));
    return 0;
}

}  // namespace

// CLI11 keeps references to the option fields, so they live in a shared object that the callback
// holds after this function returns. The caller's run is captured by reference and must still
// exist when the arguments are parsed.
void addGallery(CLI::App& parent, std::function<int()>& run) {
    auto* app = parent.add_subcommand("gallery", "pictures of every rule of a set and a page of their cards to filter and sort");
    auto o = std::make_shared<GalleryOptions>();
    app->add_option("--rules", o->rules, "the rules, as kesh survey takes them")->required();
    app->add_flag("--unique", o->unique, "one rule of each symmetry class, as kesh survey --unique");
    app->add_option("--columns", o->columns,
                    "survey columns shown and sortable beside each picture (default class,inputentropy,damage,compress; "
                    "class always)");
    app->add_option("-o,--output", o->output, "the folder of the pictures and index.html (made when missing)")
        ->required();
    app->add_flag("--force", o->force, "write into a folder whose index.html is not a gallery's page");
    o->run.addThreads(*app);
    o->run.add(*app);
    o->run.addRing(*app, "cells of each rule's ring (default 16384)");
    app->add_option("--width", o->picture.width, "cells shown of each ring, from cell 0 (default 256)")
        ->check(wholeNumber(1, 4096));
    app->add_option("--height", o->picture.height,
                    "generations shown, from the random line and from generation " +
                        std::to_string(research::GALLERY_LATER) + " (default 160)")
        ->check(wholeNumber(1, 4096));
    app->add_option("--site", o->site,
                    "the workbench page each card links to, with its rule and line (default ../index.html: the "
                    "gallery's folder inside the web site's)");
    app->callback([o, &run] { run = [o] { return runGallery(*o); }; });
}

}  // namespace kesh::cli
