#pragma once

#include <QOpenGLWidget>

#include <initializer_list>

struct mpv_handle;
struct mpv_render_context;

namespace tingxie {

class MpvMediaPlayer;

// Draws the picture of an MpvMediaPlayer through mpv's render API, scaled to
// fit with its aspect kept, with mpv's on-screen controller as control bar.
// mpv starts without a video output; once this widget's GL context exists it
// gets mpv's render context and mpv switches to it, also for a file already
// open. Must be destroyed before the player.
class MpvVideoWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit MpvVideoWidget(MpvMediaPlayer& player, QWidget* parent = nullptr);
    ~MpvVideoWidget() override;

    bool hasRenderContext() const { return render_ != nullptr; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static void* procAddress(void* context, const char* name);
    static void frameReady(void* context);
    void freeRenderContext();
    void moveMouse(const QPointF& position);
    void command(std::initializer_list<const char*> words);

    mpv_handle* mpv_;
    mpv_render_context* render_ = nullptr;
};

}  // namespace tingxie
