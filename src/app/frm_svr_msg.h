#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QPlainTextEdit;

namespace tingxie {

// The notice window "系统消息：" / "软件升级提示：": blue text at the bottom
// right of the screen; a click on a notice with a link opens the link.
class FrmSvrMsg : public QWidget {
    Q_OBJECT
public:
    using OpenLink = std::function<void(const QUrl&)>;

    explicit FrmSvrMsg(OpenLink openLink, QWidget* parent = nullptr);

    void showNotice(const QString& title, const QString& text, const QUrl& link);
    QPlainTextEdit* txtInfo() const { return txtInfo_; }
    void txtInfo_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeAtTheBottomRight();

    QPlainTextEdit* txtInfo_;
    QUrl msgURL_;
    OpenLink openLink_;
};

}  // namespace tingxie
