// A progress bar.
#pragma once

#include <QProgressBar>
#include <QString>

namespace platform {

class ProgressBar : public QProgressBar {
public:
    ProgressBar(QWidget* parent, int left, int top, int width, int height);
    void SetMin(int value) { setMinimum(value); }
    void SetMax(int value) { setMaximum(value); }
    void SetPosition(int value) { setValue(value); }
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Position() const { return value(); }
    // No text while the text is hidden, as a bar's is unless it is shown.
    // Qt works the text out at each step to learn whether the bar needs a
    // paint, which costs as much as the rest of the step.
    QString text() const override;
};

}  // namespace platform
