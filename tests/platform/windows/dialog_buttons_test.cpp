// The boxes a person answers, shown for real (no scripted answers): their
// buttons carry text only, even under a desktop style that puts icons on
// dialog buttons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>

#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"

namespace {

// What desktops such as KDE ask for: an icon on every standard button.
class IconButtonStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

struct BoxCase {
    const char* name;
    std::function<void()> show;
    int buttons;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class RealBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RealBox, ButtonsHaveNoIcons) {
    QApplication::setStyle(new IconButtonStyle);
    platform::SetTitle("Quelmarch");
    int seen = -1;
    int with_icon = 0;
    // Looks at the box once it is up, then closes it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = 0;
        for (QDialogButtonBox* row : box->findChildren<QDialogButtonBox*>()) {
            for (QAbstractButton* b : row->buttons()) {
                ++seen;
                if (!b->icon().isNull()) ++with_icon;
            }
        }
        box->reject();
    });
    GetParam().show();
    EXPECT_EQ(seen, GetParam().buttons);
    EXPECT_EQ(with_icon, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, RealBox,
    ::testing::Values(BoxCase{"Message", [] { platform::ShowMessage("Hello"); }, 1},
                      BoxCase{"Error", [] { platform::ShowErrorBox("File not found"); }, 1},
                      BoxCase{"YesNo", [] { platform::AskYesNo("Really?"); }, 2},
                      BoxCase{"Input", [] { platform::InputBox("Gold", "How much?", "0"); }, 2}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

}  // namespace
