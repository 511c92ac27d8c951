/*
 * Checks the message, question, input and file boxes, mostly through a DialogScript that stands in
 * for the person while it is alive. Answers are queued first, a box that needs one takes the next
 * in order, and the boxes shown are recorded for the test to read afterwards. One file dialog call
 * may use up several answers, because a refused name makes it ask again. The plain-text test has
 * no script: it lets the real boxes open and closes them from a timer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <string>

#include "common/test_support.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"

namespace {

using platform::DialogScript;
using Kind = DialogScript::Kind;

TEST(DialogScript, AnswersTheBoxesInOrderAndRecordsThem) {
    platform::SetTitle("Quelmarch");
    DialogScript script;
    // One answer for each call below, in order: the typed text goes to the input box, Cancel is
    // No, Ok is Yes, and the path goes to the open dialog.
    script.Type("Kiv").Cancel().Ok().Choose("/worlds/a.QVX");

    EXPECT_EQ(platform::InputBox("Send Gold", "How much?", "0"), "Kiv");
    EXPECT_FALSE(platform::AskYesNo("Delete?", "Monster"));
    EXPECT_TRUE(platform::AskYesNo("Really?"));
    EXPECT_EQ(platform::OpenFileDialog({.filter = "Map (*.QVX)|*.QVX"}), "/worlds/a.QVX");
    EXPECT_EQ(script.pending(), 0u);

    const auto& shown = script.shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, Kind::InputBox);
    EXPECT_EQ(shown[0].caption, "Send Gold");
    EXPECT_EQ(shown[0].text, "How much?");
    EXPECT_EQ(shown[1].kind, Kind::YesNo);
    EXPECT_EQ(shown[1].caption, "Monster");
    EXPECT_EQ(shown[2].caption, "Quelmarch");  // no caption: the application title
    EXPECT_EQ(shown[3].kind, Kind::OpenFile);
    EXPECT_EQ(shown[3].text, "Map (*.QVX)|*.QVX");
}

TEST(DialogScript, MessagesNeedNoAnswerAndKeepTheQueue) {
    platform::SetTitle("Quelmarch");
    DialogScript script;
    script.Ok();
    platform::ShowMessage("Hello");
    platform::ShowErrorBox("File not found");
    platform::ShowMessage("Bye");
    // Three boxes were shown and none of them took the queued Ok.
    EXPECT_EQ(script.pending(), 1u);
    EXPECT_EQ(script.Messages(), (std::vector<std::string>{"Hello", "Bye"}));
    // The error box adds the full stop, while messages keep their text as given; the two lists do
    // not mix.
    EXPECT_EQ(script.Errors(), (std::vector<std::string>{"File not found."}));
    EXPECT_EQ(script.shown()[0].caption, "Quelmarch");
}

TEST(DialogScript, StrictMessagesTakeAnAnswerEach) {
    DialogScript script;
    // In strict mode a message uses up an answer as a question does: Ok serves "one", and "two"
    // finds the queue empty and throws.
    script.strict_messages = true;
    script.Ok();
    platform::ShowMessage("one");
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_THROW(platform::ShowMessage("two"), DialogScript::ScriptMissing);
}

TEST(DialogScript, ABoxWithNoAnswerIsRecordedAndFails) {
    DialogScript script;
    try {
        platform::AskYesNo("Sure?", "Q");
        FAIL() << "no ScriptMissing";
    } catch (const DialogScript::ScriptMissing& missing) {
        EXPECT_EQ(missing.shown.kind, Kind::YesNo);
        EXPECT_EQ(missing.shown.text, "Sure?");
    }
    // The box is recorded before the exception leaves, so it can be read from the script as well
    // as from the exception.
    ASSERT_EQ(script.shown().size(), 1u);
}

TEST(DialogScript, InnerScriptGivesWayToTheOuterOne) {
    DialogScript outer;
    {
        DialogScript inner;
        EXPECT_EQ(DialogScript::Active(), &inner);
    }
    // The end of the inner scope hands control back to the script that was active before it.
    EXPECT_EQ(DialogScript::Active(), &outer);
}

TEST(InputBox, CancelAndPlainOkGiveTheDefault) {
    DialogScript script;
    // Cancel and a plain Ok both return the default "0", so a caller of InputBox cannot tell them
    // apart. Typing an empty text replaces the default and returns "".
    script.Cancel().Ok().Type("");
    EXPECT_EQ(platform::InputBox("c", "p", "0"), "0");
    EXPECT_EQ(platform::InputBox("c", "p", "0"), "0");
    EXPECT_EQ(platform::InputBox("c", "p", "0"), "");  // an emptied box stays empty
}

TEST(InputQuery, CancelLeavesTheValueOkSetsIt) {
    DialogScript script;
    // The byte 0x89 lies outside ASCII and has to come back unchanged. The hex escape ends at the
    // n, which is not a hex digit.
    script.Cancel().Type("\x89name").Ok();
    std::string value = "old";
    EXPECT_FALSE(platform::InputQuery("c", "p", value));
    EXPECT_EQ(value, "old");
    EXPECT_TRUE(platform::InputQuery("c", "p", value));
    EXPECT_EQ(value, "\x89name");
    // Ok without typing accepts the value already in the box: the result is true although the text
    // stays the same.
    EXPECT_TRUE(platform::InputQuery("c", "p", value));
    EXPECT_EQ(value, "\x89name");
    EXPECT_EQ(script.shown()[0].kind, Kind::InputQuery);
}

TEST(FileDialogs, ScriptedAnswersFollowTheDialogRules) {
    DialogScript script;
    script.Choose("/w/map").Choose("/w/map.qvx").Cancel().Ok().Ok();
    // The default extension goes onto a name that has none: /w/map becomes /w/map.QVX, while
    // /w/map.qvx keeps its own ending and its case.
    platform::FileDialogOptions options{.filter = "Map|*.QVX", .default_ext = "QVX"};
    EXPECT_EQ(platform::SaveFileDialog(options), "/w/map.QVX");
    EXPECT_EQ(platform::SaveFileDialog(options), "/w/map.qvx");
    EXPECT_EQ(platform::OpenPictureDialog(options), std::nullopt);
    EXPECT_EQ(platform::OpenFileDialog(options), std::nullopt);  // OK with no name
    // With a starting name, a plain Ok accepts that name, and it gets the default extension too.
    options.file_name = "/w/start";
    EXPECT_EQ(platform::OpenFileDialog(options), "/w/start.QVX");
    EXPECT_EQ(script.shown()[0].kind, Kind::SaveFile);
    EXPECT_EQ(script.shown()[2].kind, Kind::OpenPicture);
}

// A refused choice keeps the dialog open: the script's next answer is taken,
// as a person would choose again.
TEST(FileDialogs, MustExistRefusesAMissingFileInAnyCase) {
    quel::test::TempDir dir;
    quel::test::WriteText(dir.Sub("MAP.QVX"), "x");
    DialogScript script;
    // The first call takes two answers, gone.qvx refused and then map.qvx accepted. The second is
    // refused gone.qvx and ends with the Cancel queued below.
    script.Choose(dir.Sub("gone.qvx")).Choose(dir.Sub("map.qvx")).Choose(dir.Sub("gone.qvx"));
    script.Cancel();
    const platform::FileDialogOptions open{.filter = "Map|*.QVX", .must_exist = true};
    // The file on disk is MAP.QVX, but the name comes back in the case in which it was chosen.
    EXPECT_EQ(platform::OpenFileDialog(open), dir.Sub("map.qvx"));
    EXPECT_EQ(platform::OpenPictureDialog(open), std::nullopt);
    // Each of the two refusals shows one message, which takes no answer from the queue.
    ASSERT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(script.Messages()[0],
              "gone.qvx\nFile not found.\nCheck the file name and try again.");
    // Without must_exist any name is taken.
    script.Choose(dir.Sub("new.qvx"));
    EXPECT_EQ(platform::OpenFileDialog({}), dir.Sub("new.qvx"));
    EXPECT_EQ(script.pending(), 0u);
}

TEST(FileDialogs, ConfirmOverwriteAsksAboutAFileOfAnyCase) {
    quel::test::TempDir dir;
    quel::test::WriteText(dir.Sub("MAP.QVX"), "x");
    DialogScript script;
    // map.qvx: replace? No; town.qvx is new; map: replace? Yes.
    script.Choose(dir.Sub("map.qvx")).Cancel().Choose(dir.Sub("town"));
    script.Choose(dir.Sub("map")).Ok();
    platform::FileDialogOptions save{.default_ext = "QVX", .confirm_overwrite = true};
    // Answering No asks for a name again within the same call, so the first result is already town
    // with its extension added.
    EXPECT_EQ(platform::SaveFileDialog(save), dir.Sub("town.QVX"));
    // The extension is added before the search for an existing file: map becomes map.QVX, which
    // matches MAP.QVX and raises the question.
    EXPECT_EQ(platform::SaveFileDialog(save), dir.Sub("map.QVX"));
    std::vector<std::string> questions;
    for (const auto& shown : script.shown()) {
        // Overwrite questions are recorded among the save dialogs themselves, so they are picked
        // out by kind.
        if (shown.kind == Kind::YesNo) questions.push_back(shown.caption + ": " + shown.text);
    }
    EXPECT_EQ(questions,
              (std::vector<std::string>{
                  "Confirm Save As: MAP.QVX already exists.\nDo you want to replace it?",
                  "Confirm Save As: MAP.QVX already exists.\nDo you want to replace it?"}));
    // A save dialog that does not confirm replaces without a question.
    script.Choose(dir.Sub("map.qvx"));
    EXPECT_EQ(platform::SaveFileDialog({}), dir.Sub("map.qvx"));
    EXPECT_EQ(script.pending(), 0u);
}

// Without a script the real boxes open; each shows its text as plain text,
// so game texts with angle brackets or entities stay as they are.
TEST(Boxes, ShowTheirTextsAsPlainText) {
    const std::string text = "Press <p> to pray\n<b> to buy, 5 &lt; 6";
    std::vector<std::string> seen;
    // Reads the open box's labels, then answers it with Enter.
    const auto answer = [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // Passes over labels without text to check: empty ones, and one showing a picture,
            // since a null pixmap has the cache key 0.
            if (label->text().isEmpty() || label->pixmap().cacheKey() != 0) continue;
            // The extra entry makes the comparison at the end fail, as it expects exactly one text
            // for each box.
            if (label->textFormat() != Qt::PlainText) seen.push_back("not plain");
            seen.push_back(label->text().toStdString());
        }
        box->close();
    };
    for (int i = 0; i < 3; ++i) {
        // The timer has to be set before the box opens: the call blocks until the box is closed,
        // and the box's own event loop is what runs the callback.
        QTimer::singleShot(0, answer);
        if (i == 0) platform::ShowMessage(text);
        if (i == 1) platform::AskYesNo(text);
        if (i == 2) platform::InputBox("c", text, "x");
    }
    EXPECT_EQ(seen, std::vector<std::string>(3, text));
}

TEST(FileDialogs, FiltersBecomeCaseFreeNameFilters) {
    const QStringList filters =
        platform::FileDialogNameFilters("Quelmarch Map File (*.QVX)|*.QVX|Pictures|*.bmp;*.ico");
    ASSERT_EQ(filters.size(), 2);
    // Each letter of the pattern becomes a class of both its cases, so QVX turns into
    // [qQ][vV][xX]. The description keeps its own text, and the patterns follow it in brackets,
    // separated by spaces where there are several.
    EXPECT_EQ(filters[0].toStdString(), "Quelmarch Map File (*.QVX) (*.[qQ][vV][xX])");
    EXPECT_EQ(filters[1].toStdString(), "Pictures (*.[bB][mM][pP] *.[iI][cC][oO])");
    // Runs such a pattern through Qt's wildcard matching: mixed case is accepted, but town.qv
    // lacks the last letter and is not.
    const QRegularExpression map(QRegularExpression::wildcardToRegularExpression("*.[qQ][vV][xX]"));
    EXPECT_TRUE(map.match("town.qvx").hasMatch());
    EXPECT_TRUE(map.match("TOWN.QvX").hasMatch());
    EXPECT_FALSE(map.match("town.qv").hasMatch());
    EXPECT_TRUE(platform::FileDialogNameFilters("").isEmpty());
    // A filter needs a description and a pattern with a bar between them; a description alone
    // yields no filter.
    EXPECT_TRUE(platform::FileDialogNameFilters("Only a description").isEmpty());
}

}  // namespace
