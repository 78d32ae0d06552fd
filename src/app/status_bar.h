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
