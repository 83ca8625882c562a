// kesh gallery: a space-time picture of every rule of a set and a page (index.html) that
// shows them side by side with each rule's class and chosen column values, sortable by any
// of them. The rules are made on every core; the page is written last, whole, and only then
// do its pictures take the place of the earlier ones.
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
#include "research/rule_set.h"

namespace kesh::cli {

namespace {

struct GalleryOptions {
    std::string rules;
    bool unique = false;
    std::string columns = "class,inputentropy,damage,compress";
    std::string output;
    bool force = false;
    RuleRunOptions run;
    research::GalleryPicture picture;
};

}  // namespace

void addGallery(CLI::App& parent, std::function<int()>& run) {
    auto* app = parent.add_subcommand("gallery", "a picture of every rule of a set and a sortable page of them all");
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
    app->add_option("--height", o->picture.height, "generations shown, from the random line (default 160)")
        ->check(wholeNumber(1, 4096));
    app->callback([o, &run] {
        run = [o] {
            research::RuleSet set;
            std::vector<std::string> columns;
            research::SurveySettings settings = o->run.settings();
            try {
                set = research::RuleSet::parse(o->rules);
                if (o->unique) set = set.unique();
                columns = research::galleryColumns(o->columns);
                settings.numbering = set.family();
                research::checkRing(columns, settings);
            } catch (const research::RuleSetError& e) {
                throw BadArgument(e.what());
            } catch (const std::invalid_argument& e) {
                throw BadArgument(e.what());
            }
            std::optional<research::GalleryFolder> folder;
            try {
                folder.emplace(o->output, o->force);
            } catch (const FormatError& e) {
                throw BadArgument(e.what());
            }

            const uint64_t total = set.size();
            std::vector<research::GalleryCard> cards(total);
            const StopOnSignal signal;
            std::atomic<bool> stop{false};
            uint64_t done = 0;
            {
                ProgressBar bar("gallery", "rules", total, 0);
                done = research::forEachPlace(
                    total, o->run.threadCount(),
                    [&](uint64_t place) {
                        cards[place] = research::galleryCard(set.ruleAt(place, o->run.seed), place, set.numberAt(place),
                                                             columns, settings, o->picture, folder->pictures());
                    },
                    stop,
                    [&](uint64_t rulesDone) {
                        bar.update(rulesDone);
                        if (signal.requested()) stop = true;
                    },
                    std::chrono::milliseconds(100));
                bar.finish(done);
            }
            if (done < total) {
                std::fprintf(stderr, "kesh gallery: stopped after %llu of %llu rules; no page written\n",
                             static_cast<unsigned long long>(done), static_cast<unsigned long long>(total));
                return 130;
            }
            const std::string title = "kesh gallery --rules " + o->rules + (o->unique ? " --unique" : "");
            std::vector<std::string> images;
            for (const research::GalleryCard& card : cards) images.push_back(card.image);
            folder->commit(images, research::galleryPage(title, research::rowFields(columns), cards));
            return 0;
        };
    });
}

}  // namespace kesh::cli
