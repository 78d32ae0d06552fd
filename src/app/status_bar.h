#pragma once

#include <QFrame>

class QLabel;

namespace tingxie {

// The main window's status bar with its two panels: panel 1 the latest state
// or document message, panel 2 the dictation file.
class StatusBar : public QFrame {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

    // The height that shows a whole line of the bar's font, descenders included.
    int fittingHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* panel(int number) const;

    QLabel* panel1_;
    QLabel* panel2_;
};

}  // namespace tingxie
