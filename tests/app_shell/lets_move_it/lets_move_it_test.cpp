#include "app_shell/lets_move_it/lets_move_it.h"
#include "emulator_control/settings/settings_store.h"
#include "tests/app_shell/lets_move_it/move_tree.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

using lets_move_it::Answer;
using lets_move_it_test::copied;
using lets_move_it_test::listing;
using lets_move_it_test::moved;
using lets_move_it_test::TreeEnvironment;
using test_support::homePath;

namespace {

// A tree standing for /Applications and a home folder, with an older copy already at the
// destination and a sibling whose name is a prefix of the bundle's.
struct Tree {
    // The mover gets absolute paths through the environment, while bundle and destination stay
    // relative to root because the keys of listing() are relative too.
    explicit Tree(const QString& bundleFolder = "home/Downloads",
                  const QString& bundleName = "Der Lastor.app") {
        root = homePath();
        bundle = bundleFolder + '/' + bundleName;
        destination = "Applications/" + bundleName;
        environment.applications = root + "/Applications";
        environment.bundle = root + '/' + bundle;
        lets_move_it_test::makeBundle(environment.bundle, "neu");
        // With bundleFolder "Applications" both paths are the same. A second makeBundle there
        // would overwrite "neu" and throw on the symbolic links that already exist.
        if (destination != bundle)
            lets_move_it_test::makeBundle(root + '/' + destination, "alt");
        // The neighbour is named after the part before the first blank, so "Der Lastor.app" gives
        // "Der". That is the path a command would touch if the name were split into words. A name
        // without a blank, or starting with one, loses its last four characters instead, the
        // length of ".app".
        const int cut = bundleName.indexOf(' ');
        const QString prefix = cut > 0 ? bundleName.left(cut) : bundleName.chopped(4);
        test_support::writeFile(root + "/Applications/" + prefix, "Nachbar");
        // The source folder gets a neighbour as well, because the original is removed by path just
        // like the old destination.
        test_support::writeFile(root + '/' + bundleFolder + '/' + prefix, "Nachbar");
        // Anything a shell ran by mistake lands in the listed tree.
        QDir::setCurrent(root);
    }

    // Absolute, and the same folder as the test's home, so scripts and output files written to the
    // home show up in listings of the tree.
    QString root;
    QString bundle;
    QString destination;
    TreeEnvironment environment;
};

// Stands in for `groups` with a fixed list; "admin" in it makes the plain move happen.
void useGroups(const QByteArray& groups) {
    // The list is placed between single quotes in the script, so it must not contain one itself.
    lets_move_it_test::writeScript(homePath() + "/groups-bin/groups", "echo '" + groups + "'\n");
    lets_move_it_test::prependToPath(homePath() + "/groups-bin");
}

// Replaces the whole authorisation step with the given shell lines. The exit status of the body is
// what the mover sees as success or failure.
void useOsascript(const QByteArray& body) {
    lets_move_it_test::writeScript(homePath() + "/osascript-bin/osascript", body);
    lets_move_it_test::prependToPath(homePath() + "/osascript-bin");
}

void useGrantingOsascript() {
    lets_move_it_test::prependToPath(test_support::sourceDir() +
                                     "/tests/app_shell/lets_move_it/standins");
}

} // namespace

// Uses the real environment, so it needs a machine on which applicationsFolder() finds nothing.
// The first check states that precondition.
TEST(LetsMoveIt, NeverOffersWhereThereIsNoApplicationsFolder) {
    EXPECT_FALSE(lets_move_it::SystemEnvironment().applicationsFolder());

    // Declining would end this process with status 0 and pass the test, so an alert fails it
    // at once instead.
    QTimer guard;
    // A modal alert runs its own event loop, which lets this timer fire while ToApps is still
    // waiting. If no alert opens, ToApps returns and the timer goes away with the test.
    QObject::connect(&guard, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(widget) && widget->isVisible()) {
                std::fputs("the move offer was shown\n", stderr);
                // Ends the process at once with status 1, without unwinding or running exit
                // handlers, so the open alert cannot delay or change the result.
                std::_Exit(1);
            }
    });
    guard.start(10);
    LetsMoveIt().ToApps();
}

namespace {

struct Placement {
    // Relative to the root of the tree.
    const char* folder;
    bool offered;
};

// Names the case in failure messages. GoogleTest finds it by argument lookup, so it has to stay in
// the namespace of Placement.
void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.folder;
}

} // namespace

class Placements : public testing::TestWithParam<Placement> {};

// The answer is left at its default, which declines, so an offer shows as "alert" followed by
// "exit" and no offer leaves the events empty. The tree must stay the same in both cases.
TEST_P(Placements, OffersOnlyOutsideAnyApplicationsFolder) {
    Tree tree(GetParam().folder);
    const auto before = listing(tree.root);
    LetsMoveIt(tree.environment).ToApps();
    EXPECT_EQ(tree.environment.events,
              GetParam().offered ? QStringList({"alert", "exit"}) : QStringList());
    EXPECT_EQ(listing(tree.root), before);
}

// A folder counts only if a whole path component is exactly "Applications", at any depth.
// "home/Applications/Spiele/Alt" is therefore not offered a move, while "home/applications",
// "home/MyApplications" and "home/Applications.alt" are, since they differ in case or only contain
// the word.
INSTANTIATE_TEST_SUITE_P(LetsMoveIt, Placements,
                         testing::Values(Placement{"Applications", false},
                                         Placement{"Applications/Spiele", false},
                                         Placement{"home/Applications", false},
                                         Placement{"home/Applications/Spiele/Alt", false},
                                         Placement{"home/Downloads", true},
                                         Placement{"home/applications", true},
                                         Placement{"home/MyApplications", true},
                                         Placement{"home/Applications Alt", true},
                                         Placement{"home/Downloads/Applications", false},
                                         Placement{"home/Applications.alt", true}),
                         [](const testing::TestParamInfo<Placement>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, and the folders contain slashes, blanks and dots.
                             return test_support::identifier(info.param.folder);
                         });

// The first run shows that a stored false still lets the alert appear, so the silence of the
// second run comes from the value true and not from the key being present.
TEST(LetsMoveIt, SupressStopsTheOffer) {
    auto& store = emulator_control::SettingsStore::standard();
    Tree tree;
    store.setBool(false, "Supress");
    LetsMoveIt(tree.environment).ToApps();
    EXPECT_EQ(tree.environment.events, QStringList({"alert", "exit"}));

    // Events accumulate over calls, so those of the first run have to go before the second is
    // judged.
    tree.environment.events.clear();
    store.setBool(true, "Supress");
    LetsMoveIt(tree.environment).ToApps();
    EXPECT_TRUE(tree.environment.events.isEmpty());
}

// Declining must leave both the tree and the settings file byte for byte as they were. The stored
// value gives the file content that can be compared.
TEST(LetsMoveIt, DecliningExitsAndChangesNothing) {
    auto& store = emulator_control::SettingsStore::standard();
    store.setObject("2", "Variante");
    const QByteArray storeBefore = test_support::readFile(store.fileName());
    Tree tree;
    // With "admin" in the list a move made by mistake would take the plain path and change the
    // tree without needing osascript.
    useGroups("root : staff admin");
    const auto before = listing(tree.root);

    LetsMoveIt(tree.environment).ToApps();

    EXPECT_EQ(tree.environment.events, QStringList({"alert", "exit"}));
    EXPECT_EQ(listing(tree.root), before);
    EXPECT_EQ(test_support::readFile(store.fileName()), storeBefore);
}

// The path "/" has no last component from which a destination could be built. The empty event list
// shows that not even the alert appears, although the answer would be Move.
TEST(LetsMoveIt, ABundleWithoutANameIsNeverMoved) {
    Tree tree;
    tree.environment.bundle = "/";
    tree.environment.answer = Answer::Move;
    LetsMoveIt(tree.environment).ToApps();
    EXPECT_TRUE(tree.environment.events.isEmpty());
}

// The full good case: the "neu" bundle takes the place of the "alt" one, the neighbours stay, and
// the relaunch is requested before the exit.
TEST(LetsMoveIt, PlainMoveReplacesTheDestinationAndRelaunches) {
    Tree tree;
    tree.environment.answer = Answer::Move;
    useGroups("root : staff admin everyone");
    // Taken after useGroups, whose script lies under the root and would otherwise look like a
    // change made by the move.
    const auto before = listing(tree.root);

    LetsMoveIt(tree.environment).ToApps();

    const QString destination = tree.root + '/' + tree.destination;
    EXPECT_EQ(tree.environment.events, QStringList({"alert", "relaunch " + destination, "exit"}));
    EXPECT_EQ(listing(tree.root), moved(before, tree.bundle, tree.destination));
}

// The old destination is removed and the copy made, then removing the original is refused. Both
// bundles then hold "neu", and without relaunch or exit the running program simply goes on.
TEST(LetsMoveIt, PlainMoveKeepsTheCopyWhenTheOriginalStays) {
    Tree tree;
    tree.environment.answer = Answer::Move;
    tree.environment.unremovable = tree.environment.bundle;
    useGroups("root : admin");
    const auto expected = copied(listing(tree.root), tree.bundle, tree.destination);

    LetsMoveIt(tree.environment).ToApps();

    EXPECT_EQ(tree.environment.events, QStringList({"alert"}));
    EXPECT_EQ(listing(tree.root), expected);
}

// Removing the old copy is the first step, so refusing it must stop the move before anything is
// copied.
TEST(LetsMoveIt, PlainMoveStopsWhenTheDestinationCannotBeRemoved) {
    Tree tree;
    tree.environment.answer = Answer::Move;
    tree.environment.unremovable = tree.root + '/' + tree.destination;
    useGroups("root : admin");
    const auto before = listing(tree.root);

    LetsMoveIt(tree.environment).ToApps();

    EXPECT_EQ(tree.environment.events, QStringList({"alert"}));
    EXPECT_EQ(listing(tree.root), before);
}

// A non-zero status from osascript counts as refusal: nothing is moved, and neither relaunch nor
// exit follows. No groups list is set, so this path is reached only if the system's own groups
// command does not report "admin".
TEST(LetsMoveIt, RefusedAuthorisationLetsTheLaunchGoOn) {
    Tree tree;
    tree.environment.answer = Answer::Move;
    useOsascript("echo 'execution error: User canceled. (-128)' >&2\nexit 1\n");
    const auto before = listing(tree.root);

    LetsMoveIt(tree.environment).ToApps();

    EXPECT_EQ(tree.environment.events, QStringList({"alert"}));
    EXPECT_EQ(listing(tree.root), before);
}

TEST(LetsMoveIt, NoRelaunchWhenTheDestinationIsMissingAfterThePrivilegedMove) {
    Tree tree;
    tree.environment.answer = Answer::Move;
    // Without this the old copy would still be at the destination and pass for the moved bundle.
    ASSERT_TRUE(tree.environment.removeItem(tree.root + '/' + tree.destination));
    useOsascript("exit 0\n");

    LetsMoveIt(tree.environment).ToApps();

    EXPECT_EQ(tree.environment.events, QStringList({"alert"}));
}

TEST(LetsMoveIt, FailedPrivilegedStepLetsTheLaunchGoOn) {
    Tree tree;
    tree.environment.answer = Answer::Move;
    // If the quotes in this name ended the quoting, touch would create "pwned" in the current
    // folder, which is the root, and the listing would no longer match.
    tree.environment.user = "niemand'; touch pwned; '";
    useGrantingOsascript();
    const auto expected = copied(listing(tree.root), tree.bundle, tree.destination);

    LetsMoveIt(tree.environment).ToApps();

    // The unknown owner stops the move after the copy, before the original is removed.
    EXPECT_EQ(tree.environment.events, QStringList({"alert"}));
    EXPECT_EQ(listing(tree.root), expected);
}

// The name mixes quotes, a substitution, backticks, a backslash and an umlaut. The owner must
// arrive at chown as a single argument with ":staff" attached.
TEST(LetsMoveIt, TheUserNameReachesChownAsOneWord) {
    Tree tree;
    tree.environment.answer = Answer::Move;
    tree.environment.user = "o'brien \"x\" $(touch pwned); `id` \\ ä";
    useGrantingOsascript();
    // Writes one argument per line and succeeds, so the remaining steps run even though no such
    // user exists.
    lets_move_it_test::writeScript(homePath() + "/chown-bin/chown",
                                   "printf '%s\\n' \"$@\" > \"$HOME/chown.args\"\n");
    // Added last, so this chown is found before the others on PATH.
    lets_move_it_test::prependToPath(homePath() + "/chown-bin");

    LetsMoveIt(tree.environment).ToApps();

    const QString destination = tree.root + '/' + tree.destination;
    EXPECT_EQ(QString::fromUtf8(test_support::readFile(homePath() + "/chown.args")),
              "-R\n" + tree.environment.user + ":staff\n" + destination + '\n');
    EXPECT_EQ(tree.environment.events, QStringList({"alert", "relaunch " + destination, "exit"}));
    EXPECT_FALSE(QFile::exists(tree.root + "/pwned"));
}

namespace {

struct HostileBundle {
    // Used for the test name, since the bundle name itself may hold quotes or line breaks.
    const char* label;
    const char* folder;
    const char* name;
};

void PrintTo(const HostileBundle& bundle, std::ostream* out) {
    *out << bundle.label;
}

// Which of the two ways of moving a case takes: by the program itself or by the script given to
// osascript.
enum class Path { Plain, Privileged };

void PrintTo(Path path, std::ostream* out) {
    *out << (path == Path::Plain ? "plain" : "privileged");
}

} // namespace

class HostileBundles : public testing::TestWithParam<std::tuple<Path, HostileBundle>> {};

// Both ways must give the same events and the same tree, whatever characters the name contains.
TEST_P(HostileBundles, MovesExactlyThatBundle) {
    const auto [path, bundle] = GetParam();
    Tree tree(QString::fromUtf8(bundle.folder), QString::fromUtf8(bundle.name));
    tree.environment.answer = Answer::Move;
    if (path == Path::Plain)
        useGroups("root : admin");
    else
        useGrantingOsascript();
    const auto before = listing(tree.root);

    LetsMoveIt(tree.environment).ToApps();

    const QString destination = tree.root + '/' + tree.destination;
    EXPECT_EQ(tree.environment.events, QStringList({"alert", "relaunch " + destination, "exit"}));
    EXPECT_EQ(listing(tree.root), moved(before, tree.bundle, tree.destination));
    if (path == Path::Privileged) {
        struct stat info = {};
        // Stops here on failure, because info would still be zeroed and the group check below
        // would say nothing. The executable keeps this name whatever the bundle is called.
        ASSERT_EQ(
            lstat(QFile::encodeName(destination + "/Contents/MacOS/Der Lastor").data(), &info), 0);
        EXPECT_EQ(info.st_gid, 50u) << "the copy belongs to the group staff";
    }
}

// Combine pairs both ways with 13 bundles, giving 26 cases. The names contain a blank, so Tree
// also plants the neighbour a split name would hit. "%1%2" would be replaced if a path were used
// as a QString::arg template, and "-Rf * .app" would change if it were read as an option or
// expanded as a pattern.
INSTANTIATE_TEST_SUITE_P(
    LetsMoveIt, HostileBundles,
    testing::Combine(
        testing::Values(Path::Plain, Path::Privileged),
        testing::Values(HostileBundle{"space", "home/Downloads", "Der Lastor.app"},
                        HostileBundle{"quote", "home/Downloads", "It's mine.app"},
                        HostileBundle{"double-quote", "home/Downloads", "Say \"hi\" now.app"},
                        HostileBundle{"dollar", "home/Downloads", "$HOME $(touch pwned).app"},
                        HostileBundle{"semicolon", "home/Downloads", "a;touch pwned;b .app"},
                        HostileBundle{"backtick", "home/Downloads", "`touch pwned` x.app"},
                        HostileBundle{"backslash", "home/Downloads", "back\\slash \\\" \\n.app"},
                        HostileBundle{"umlaut", "home/Downloads", "Größe Ü.app"},
                        HostileBundle{"percent", "home/Downloads", "100% %1%2 %20.app"},
                        HostileBundle{"line-break", "home/Downloads", "zwei\nZeilen .app"},
                        HostileBundle{"option-glob", "home/Downloads", "-Rf * .app"},
                        HostileBundle{"applescript", "home/Downloads",
                                      "\" with administrator privileges & do shell script "
                                      "\"touch pwned\" & \".app"},
                        HostileBundle{"hostile-folder", "home/Dow nloads 'ä' \"$x\" %",
                                      "'\"; rm -Rf ..; echo .app"})),
    [](const testing::TestParamInfo<std::tuple<Path, HostileBundle>>& info) {
        // Each label occurs once per way, so the prefix is what keeps the case names distinct.
        return std::string(std::get<0>(info.param) == Path::Plain ? "plain_" : "privileged_") +
               test_support::identifier(std::get<1>(info.param).label);
    });
