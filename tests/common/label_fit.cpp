#include "common/label_fit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextLayout>
#include <QWidget>

#include "platform/controls.h"

namespace quel::test {

namespace {

// The height the label's text takes laid out at the label's width: a line's
// height is its font's ascent plus descent, so tails below the baseline count
// even when this caption has none.
int TextHeight(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    const int line = metrics.ascent() + metrics.descent();
    // An empty caption still has its line: the program writes into it later.
    if (!label.wordWrap() || label.text().isEmpty()) return line;
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(label.contentsRect().width());
        ++lines;
    }
    layout.endLayout();
    return lines * line + (lines - 1) * std::max(0, metrics.leading());
}

}  // namespace

std::vector<std::string> LabelsCuttingTheirText(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const auto* own = dynamic_cast<const platform::Label*>(label);
        if (!own || own->AutoSize()) continue;
        const int needed = TextHeight(*label);
        const int height = label->contentsRect().height();
        if (needed > height) {
            cut.push_back("\"" + label->text().toStdString() + "\" (" +
                          label->font().family().toStdString() + " " +
                          std::to_string(label->font().pixelSize()) + " px) needs " +
                          std::to_string(needed) + " px of its " + std::to_string(height));
        }
    }
    return cut;
}

}  // namespace quel::test
