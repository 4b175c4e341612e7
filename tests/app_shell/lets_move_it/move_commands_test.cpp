#include "app_shell/lets_move_it/move_commands.h"
#include "app_shell/lets_move_it/move_system_environment.h"
#include "tests/app_shell/lets_move_it/move_tree.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"

#include <QFile>

#include <gtest/gtest.h>

using lets_move_it::appleScriptString;
using lets_move_it::shellQuoted;
using test_support::homePath;
using test_support::readFile;

namespace {

// Characters that mean something to the shell, to AppleScript, to printf or to QString::arg. A new
// special case added here is picked up by the three tests that loop over the list.
const QString hostileTexts[] = {
    "",
    "plain",
    "two words",
    "it's",
    "''",
    "say \"hi\"",
    "$HOME ${HOME} $(touch pwned) `touch pwned`",
    "a;b&&c||d|e>f<g",
    "back\\slash \\\" \\n \\",
    "Größe Ü ß €",
    "100% %1 %s %20",
    "zwei\nZeilen\r\tTab",
    "-Rf *?[a]",
    "\" with administrator privileges & do shell script \"touch pwned\" & \"",
    "'\"; rm -Rf ..; echo '",
};

QString outFile() {
    return homePath() + "/out";
}

} // namespace

// printf %s adds no line break, so the file must equal the text exactly. The redirection empties
// the file in each round, so an earlier result cannot pass for a new one.
TEST(MoveCommands, ShellQuotedReadsBackUnchanged) {
    lets_move_it::SystemEnvironment system;
    for (const QString& text : hostileTexts) {
        ASSERT_TRUE(
            system.runShell("printf %s " + shellQuoted(text) + " > " + shellQuoted(outFile())));
        EXPECT_EQ(QString::fromUtf8(readFile(outFile())), text);
    }
}

// Nests the quoting as the privileged move needs it: a shell command inside an AppleScript string
// inside another shell word. Each level must be undone exactly once for the text to come back.
TEST(MoveCommands, AllThreeLevelsReadBackUnchanged) {
    lets_move_it_test::prependToPath(test_support::sourceDir() +
                                     "/tests/app_shell/lets_move_it/standins");
    lets_move_it::SystemEnvironment system;
    for (const QString& text : hostileTexts) {
        const QString privileged =
            "printf %s " + shellQuoted(text) + " > " + shellQuoted(outFile());
        const QString appleScript =
            "do shell script " + appleScriptString(privileged) + " with administrator privileges";
        ASSERT_TRUE(system.runShell("osascript -e " + shellQuoted(appleScript)))
            << appleScript.toStdString();
        EXPECT_EQ(QString::fromUtf8(readFile(outFile())), text);
    }
    // A relative path, because a touch run by mistake would create the file in the current folder.
    EXPECT_FALSE(QFile::exists("pwned"));
}

TEST(MoveCommands, AppleScriptStringHoldsNoRawQuoteOrLineBreak) {
    for (const QString& text : hostileTexts) {
        // Drops the enclosing quotes. It is a modifiable copy because remove() below edits in
        // place.
        QString inner = appleScriptString(text).chopped(1).mid(1);
        EXPECT_FALSE(inner.contains('\n') || inner.contains('\r')) << text.toStdString();
        // Escaped backslashes are removed first, then escaped quotes, and a quote still left is a
        // raw one. The order matters: in \\" the backslashes form a pair and the quote is raw, but
        // removing \" first would hide it.
        EXPECT_FALSE(inner.remove("\\\\").remove("\\\"").contains('"')) << text.toStdString();
    }
}

// The old copy goes first, because cp -R into an existing folder would put the bundle inside it.
// The original goes last, and since && stops at the first failure, it survives any earlier step
// that fails.
TEST(MoveCommands, PrivilegedMoveRunsItsStepsInOrder) {
    EXPECT_EQ(
        lets_move_it::privilegedMoveScript("/Users/a/Downloads/X.app", "/Applications/X.app", "a"),
        "rm -Rf '/Applications/X.app' && cp -R '/Users/a/Downloads/X.app' "
        "'/Applications/X.app' && chown -R 'a:staff' '/Applications/X.app' && rm -R "
        "'/Users/a/Downloads/X.app'");
}

struct GroupList {
    const char* label;
    const char* groups;
    bool administrator;
};

void PrintTo(const GroupList& list, std::ostream* out) {
    *out << list.label;
}

class Administrators : public testing::TestWithParam<GroupList> {};

// The replaced groups command also records its arguments, which shows that it is asked about
// exactly one user, the one userName() returns.
TEST_P(Administrators, AdminMustBeAWholeGroupName) {
    const QString bin = homePath() + "/bin";
    lets_move_it_test::writeScript(bin + "/groups",
                                   QByteArray("printf '%s\\n' \"$@\" > \"$HOME/groups.args\"\n"
                                              "echo '") +
                                       GetParam().groups + "'\n");
    lets_move_it_test::prependToPath(bin);

    EXPECT_EQ(lets_move_it::SystemEnvironment().isAdministrator(), GetParam().administrator);
    EXPECT_EQ(QString::fromUtf8(readFile(homePath() + "/groups.args")),
              lets_move_it::SystemEnvironment().userName() + '\n');
}

// Names are separated by white space only and compared with case. "root : staff admin wheel"
// matches despite the leading user name and colon, while "lp-admin admin.x" does not, although a
// search at word boundaries would find "admin" in it twice.
INSTANTIATE_TEST_SUITE_P(MoveCommands, Administrators,
                         testing::Values(GroupList{"last", "staff everyone admin", true},
                                         GroupList{"only", "admin", true},
                                         GroupList{"linux-style", "root : staff admin wheel", true},
                                         GroupList{"tab", "staff\tadmin", true},
                                         GroupList{"lpadmin", "staff _lpadmin lpadmin", false},
                                         GroupList{"punctuated", "lp-admin admin.x", false},
                                         GroupList{"longer-or-capital", "administrators Admin",
                                                   false},
                                         GroupList{"none", "", false}),
                         [](const testing::TestParamInfo<GroupList>& info) {
                             // Labels such as "linux-style" contain hyphens, which GoogleTest does
                             // not accept in a name.
                             return test_support::identifier(info.param.label);
                         });
