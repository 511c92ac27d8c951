/*
 * Finds texts in a window that cannot be read whole and reports each as a line of words. One check
 * compares only the heights of fixed-size labels; the other lists the shown controls in paint
 * order, works out where each caption lies and what room it has, and then looks for cuts, for
 * controls painted over it and for label texts that nearly touch. Nothing is rendered: the places
 * are worked out from fonts, style and layout. Rectangles start in a control's own frame and are
 * moved into the window's frame before they are compared.
 */
#include "common/label_fit.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "platform/pictures/picture.h"
#include "platform/windows/controls.h"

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
        // The width must be set before the next createLine, because it decides how much text this
        // line takes and so where the next one begins.
        l.setLineWidth(label.contentsRect().width());
        ++lines;
    }
    layout.endLayout();
    // Leading counts only between lines: three lines of 13 px with a leading of 2 need 3 * 13 + 2
    // * 2 = 43 px. A negative leading counts as 0, so it cannot make the text seem shorter.
    return lines * line + (lines - 1) * std::max(0, metrics.leading());
}

}  // namespace

std::vector<std::string> LabelsCuttingTheirText(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const auto* own = dynamic_cast<const platform::Label*>(label);
        // A plain QLabel fails the cast and is passed over too; the question whether a label sizes
        // itself can be put only to platform::Label.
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

// --- Texts cut or covered -----------------------------------------------------

namespace quel::test {

namespace {

// One shown control with its chain of containers. The last ancestor is the window itself, and the
// mapping functions below use it as their common frame, so the chain must not be empty.
struct Control {
    const QWidget* widget;
    std::vector<const QWidget*> ancestors;  // up to the window, nearest first
};

// Every shown control of window in the order they are painted: a control
// before its children, children in their stacking order.
void InPaintOrder(const QWidget& parent, std::vector<const QWidget*> ancestors,
                  std::vector<Control>& out) {
    // The list is a copy, so each level adds its parent without disturbing its caller's. A button
    // in a group box gets {group box, window}.
    ancestors.insert(ancestors.begin(), &parent);
    for (const QObject* child : parent.children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        // A hidden control is left out with all it contains, and a child that is a window of its
        // own does not paint here. isHidden is used rather than a test for visibility, so the
        // children of a window not yet shown still count.
        if (!w || w->isWindow() || w->isHidden()) continue;
        out.push_back({w, ancestors});
        InPaintOrder(*w, ancestors, out);
    }
}

QRect InWindow(const Control& c, const QRect& local) {
    // Moving by the mapped origin is enough, as child widgets are only shifted against their
    // window. mapTo needs its target to be a parent at some level, which the last ancestor is.
    return local.translated(c.widget->mapTo(c.ancestors.back(), QPoint(0, 0)));
}

// The part of local (in the control's own frame) that its containers let show.
QRect Clipped(const Control& c, const QRect& local) {
    QRect r = InWindow(c, local) & InWindow(c, c.widget->rect());
    for (const QWidget* a : c.ancestors) {
        // The window is the frame of the result, so its rectangle is used as it is; every nearer
        // container is first moved into that frame.
        if (a == c.ancestors.back()) {
            r &= a->rect();
        } else {
            r &= QRect(a->mapTo(c.ancestors.back(), QPoint(0, 0)), a->size());
        }
    }
    return r;
}

// The width of a line's letters: blanks after the last one show nothing.
int Ink(const QFontMetrics& m, const QString& line) {
    // A line of blanks alone ends at 0 and has no width; blanks before or between letters still
    // count.
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace()) --end;
    return m.horizontalAdvance(line.left(end));
}

int LineHeight(const QFontMetrics& m) {
    return m.ascent() + m.descent();
}

QString Shown(const QString& text) {
    QString s = text;
    // Keeps a caption of several lines on one line of the report.
    s.replace('\n', "\\n");
    return '"' + s + '"';
}

std::string Describe(const QWidget& w) {
    QString text;
    if (const auto* l = qobject_cast<const QLabel*>(&w)) text = l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) text = b->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) text = g->title();
    if (const auto* e = qobject_cast<const QLineEdit*>(&w)) text = e->text();
    std::string d = w.metaObject()->className();
    if (!w.objectName().isEmpty()) d += " " + w.objectName().toStdString();
    if (!text.isEmpty()) d += " " + Shown(text).toStdString();
    // These numbers are relative to the control's parent, so for a nested control they differ from
    // the window coordinates that Where reports in the same message.
    const QRect g = w.geometry();
    return d + " at " + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
           std::to_string(g.width()) + "x" + std::to_string(g.height());
}

// Where a control's caption lies (own frame) and the room it has there.
struct Caption {
    QString text;
    // Must stay declared before needed, whose default value copies it.
    QRect drawn;  // where its letters lie, ascent to descent
    QRect room;   // where the control lets them show
    // What must show of it: the whole line for a caption the program may
    // change (any letter may come), the letters' own ink for a fixed one.
    QRect needed = drawn;
};

// The ink of a fixed caption drawn in line: its letters as they are.
QRect InkOf(const QFontMetrics& m, const QString& text, const QRect& line) {
    // tightBoundingRect measures from the baseline, so its top is negative for letters above it.
    // Adding the line's top and the ascent brings it into the control's frame: line top 10, ascent
    // 11 and ink top -8 give 13. Only top and height are tightened; left and width stay those of
    // the line.
    const QRect ink = m.tightBoundingRect(text).translated(0, line.top() + m.ascent());
    return QRect(line.left(), ink.top(), line.width(), ink.height());
}

std::optional<Caption> CaptionOf(const QWidget& w) {
    const QFontMetrics m(w.font());
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->text().isEmpty()) return std::nullopt;
        const QRect room = label->contentsRect();
        QSize size;
        if (label->wordWrap()) {
            // The metrics give the wrapped width, but the height comes from TextHeight, so this
            // check and LabelsCuttingTheirText agree on how tall a wrapped label is.
            const QRect b = m.boundingRect(room, Qt::TextWordWrap, label->text());
            size = QSize(b.width(), TextHeight(*label));
        } else {
            const QStringList lines = label->text().split('\n');
            int wide = 0;
            // Blanks after the last letter show nothing.
            for (const QString& l : lines) wide = std::max(wide, Ink(m, l));
            // The widest line sets the width and each line break adds a full line, empty lines
            // included: "ab\n\ncd" is three lines high.
            size = QSize(wide, static_cast<int>(lines.size()) * LineHeight(m));
        }
        return Caption{
            label->text(),
            QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, room), room};
    }
    // Asked before the QGroupBox case, so a box that can tell its own caption rectangle is not
    // measured through the style.
    if (const auto* own = dynamic_cast<const platform::GroupBox*>(&w)) {
        const QRect caption = own->CaptionRect();
        // No rectangle: the box draws no caption (none, or a flat box).
        if (caption.isEmpty()) return std::nullopt;
        // The letters start 2 px inside the caption rectangle. The room is the whole box, so a
        // caption counts as cut only where it leaves the box or something that contains it.
        return Caption{
            own->title(),
            QRect(caption.left() + 2, caption.top(), Ink(m, own->title()), LineHeight(m)),
            own->rect()};
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&w)) {
        if (box->title().isEmpty()) return std::nullopt;
        // The option is filled by hand because initStyleOption is protected in QGroupBox. initFrom
        // sets only what all widgets share; without the title, alignment and subcontrols the style
        // would not place the label as it does for this box.
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.textAlignment = box->alignment();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect label =
            box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        const QSize size(Ink(m, box->title()), LineHeight(m));
        return Caption{box->title(),
                       QStyle::alignedRect(box->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                           size, label),
                       box->rect()};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
        if (button->text().isEmpty()) return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        const QSize size(Ink(m, button->text()), LineHeight(m));
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
            const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
            // The style gives the part beside the check mark or radio dot, so a caption too long
            // for that part is reported even if it is narrower than the whole control.
            const QRect room = button->style()->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button);
            const QRect line = QStyle::alignedRect(button->layoutDirection(),
                                                   Qt::AlignLeft | Qt::AlignVCenter, size, room);
            return Caption{button->text(), line, room & button->rect(),
                           InkOf(m, button->text(), line)};
        }
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        const QRect line =
            QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter, size, room);
        // The text is centred in the contents but may run over the padding up to the button's
        // edge. With contents 60 wide from x 10, a text 70 wide starts at 5 and ends within a
        // button of 80, so it is not cut.
        return Caption{button->text(), line, button->rect(), InkOf(m, button->text(), line)};
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) {
        if (edit->displayText().isEmpty()) return std::nullopt;
        // An edit scrolls its text: only the part it shows can be covered.
        const QRect room = edit->rect().adjusted(2, 1, -2, -1);
        // Limited to the room, so a long text is never reported as cut: an edit 100 wide has a
        // room of 96, and a text of 300 is taken as 96.
        const QSize size(std::min(m.horizontalAdvance(edit->displayText()), room.width()),
                         std::min(LineHeight(m), room.height()));
        return Caption{edit->displayText(),
                       QStyle::alignedRect(edit->layoutDirection(), edit->alignment(), size, room),
                       room};
    }
    return std::nullopt;
}

// What a control paints over the controls painted before it (own frame).
QRect PaintedArea(const QWidget& w) {
    if (qobject_cast<const QLabel*>(&w) || qobject_cast<const QGroupBox*>(&w) ||
        qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w)) {
        // Without a filled background only the caption's letters cover what lies beneath, so a
        // label may lie over a picture or a text as long as its own text stays clear of it.
        if (w.autoFillBackground()) return w.rect();
        const std::optional<Caption> c = CaptionOf(w);
        return c ? c->drawn : QRect();
    }
    if (const auto* image = dynamic_cast<const platform::ImageControl*>(&w)) {
        if (image->picture().IsEmpty()) return QRect();
        if (image->stretch) return w.rect();
        const QSize size = image->picture().Image().size();
        // A picture larger than its control gets a negative offset: 100 wide in 60 starts at -20.
        // The intersection below then keeps only the part inside the control.
        const QPoint at =
            image->center ? QPoint((w.width() - size.width()) / 2, (w.height() - size.height()) / 2)
                          : QPoint(0, 0);
        return QRect(at, size) & w.rect();
    }
    if (qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QPushButton*>(&w) ||
        qobject_cast<const QAbstractScrollArea*>(&w) || qobject_cast<const QProgressBar*>(&w) ||
        w.autoFillBackground()) {
        return w.rect();
    }
    // Any other kind of control counts as painting nothing and so never covers a text.
    return QRect();
}

std::string Where(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

}  // namespace

std::vector<std::string> UnreadableTexts(const QWidget& window) {
    std::vector<std::string> found;
    std::vector<Control> controls;
    InPaintOrder(window, {}, controls);

    struct Text {
        // The place in controls, which is paint order: a greater index is painted later.
        size_t index;
        QRect at;  // in the window
    };
    std::vector<Text> texts;
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        const std::optional<Caption> caption = CaptionOf(*c.widget);
        if (!caption) continue;
        const QRect whole = InWindow(c, caption->needed);
        const QRect shown = Clipped(c, caption->needed & caption->room);
        // The two are equal only if neither the control's own room nor any container takes
        // something away.
        if (shown != whole) {
            found.push_back(Describe(*c.widget) + ": its text is cut, " + Where(shown) + " of " +
                            Where(whole) + " shows");
        }
        // The full line is kept here, not just the ink that must show, so a control laid over the
        // space above or below a fixed caption's letters is reported too.
        texts.push_back({i, InWindow(c, caption->drawn)});
    }

    for (const Text& t : texts) {
        // Starts behind the text's own control, since what was painted earlier lies beneath it. A
        // container comes before its children and so never covers them, while a child can cover
        // its group box's caption.
        for (size_t j = t.index + 1; j < controls.size(); ++j) {
            const Control& over = controls[j];
            const QRect painted = PaintedArea(*over.widget);
            if (painted.isEmpty()) continue;
            // The covering control is clipped as well: a part of it that its own container hides
            // covers nothing.
            const QRect overlap = t.at & Clipped(over, painted);
            if (overlap.isEmpty()) continue;
            found.push_back(Describe(*controls[t.index].widget) + ": its text is covered by " +
                            Describe(*over.widget) + " at " + Where(overlap));
        }
    }

    // Two labels' texts on one line need a gap between them.
    for (size_t a = 0; a < texts.size(); ++a) {
        // Both orders of a pair are tried, because the gap is measured only from the first text's
        // right edge to the second's left edge.
        for (size_t b = 0; b < texts.size(); ++b) {
            const QWidget& first = *controls[texts[a].index].widget;
            const QWidget& second = *controls[texts[b].index].widget;
            if (a == b || !qobject_cast<const QLabel*>(&first) ||
                !qobject_cast<const QLabel*>(&second)) {
                continue;
            }
            const QRect l = texts[a].at, r = texts[b].at;
            const bool same_line = l.top() <= r.bottom() && r.top() <= l.bottom();
            // QRect::right() is the last pixel inside, hence the - 1: a text at 10 that is 20 wide
            // ends at 29, and one starting at 30 has a gap of 0. Gaps of 0 and 1 are reported, 2
            // is enough; overlapping texts give a negative gap and are left to the loop above.
            const int gap = r.left() - l.right() - 1;
            if (same_line && gap >= 0 && gap < 2) {
                found.push_back(Describe(first) + ": its text touches that of " + Describe(second));
            }
        }
    }
    return found;
}

}  // namespace quel::test
