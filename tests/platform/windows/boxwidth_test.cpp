// A box is wide enough for its caption as well as its text: a window manager
// cuts a caption that does not fit its title bar ("Quel… ditor").
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>

#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"

namespace {

enum class Box { Message, Error, Question, Input };

struct WidthRow {
    const char* name;
    Box box;
    const char* caption;
    const char* text;
};

void PrintTo(const WidthRow& row, std::ostream* os) {
    *os << row.name;
}

const WidthRow kRows[] = {
    {"MapEditorFileNotFound", Box::Error, "Quelmarch map editor", "File not found"},
    {"MonsterEditorDiskFull", Box::Error, "Quelmarch Monster Editor", "Disk full"},
    {"ObjectEditorMessage", Box::Message, "Quelmarch Object Editor", "Saved."},
    {"QuestionWithLongCaption", Box::Question, "Quelmarch Monster Editor", "Sure?"},
    {"InputWithLongCaption", Box::Input, "Quelmarch Monster Editor Input", "Name:"},
};

// Room for the caption in a bold title face beside the window icon and three
// title-bar buttons, each at least as wide as the bar is high.
int CaptionNeeds(const QString& caption) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int button = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QFontMetrics(bold).horizontalAdvance(caption) + 4 * button;
}

class BoxWidth : public ::testing::TestWithParam<WidthRow> {
protected:
    void TearDown() override { platform::SetTitle(""); }
};

TEST_P(BoxWidth, FitsItsCaptionAndItsText) {
    const WidthRow& row = GetParam();
    int width = 0;
    int text_width = 0;
    // Measures the open box, then closes it as a person would.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        width = box->width();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() == QString::fromLatin1(row.text) ||
                label->text() == QString::fromLatin1(row.text) + '.') {
                text_width = label->fontMetrics().horizontalAdvance(label->text());
            }
        }
        box->close();
    });
    switch (row.box) {
        case Box::Message:
            platform::SetTitle(row.caption);
            platform::ShowMessage(row.text);
            break;
        case Box::Error:
            platform::SetTitle(row.caption);
            platform::ShowErrorBox(row.text);
            break;
        case Box::Question: platform::AskYesNo(row.text, row.caption); break;
        case Box::Input: platform::InputBox(row.caption, row.text, ""); break;
    }
    ASSERT_GT(width, 0) << "no box was shown";
    EXPECT_GE(width, CaptionNeeds(QString::fromLatin1(row.caption)));
    EXPECT_GT(text_width, 0);
    EXPECT_GE(width, text_width);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxWidth, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<WidthRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
