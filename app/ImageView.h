// The image view of the tape page (Image1): shows one raster image, centred
// on its background colour, and carries its resolution in dots per inch.
#ifndef PARVOLIN_IMAGEVIEW_H
#define PARVOLIN_IMAGEVIEW_H

#include <QColor>
#include <QImage>
#include <QWidget>

class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    // The bitmap, for drawing on; call refresh() afterwards.
    QImage& bitmap() { return m_image; }
    const QImage& bitmap() const { return m_image; }
    void setBitmap(const QImage& image);

    int resolutionX() const { return m_dpiX; }
    int resolutionY() const { return m_dpiY; }
    // A value of 0 leaves that resolution as it was.
    void setResolution(int dpiX, int dpiY);

    // The colour around the bitmap. Invalid at first: the view then paints
    // nothing of its own and its parent shows through.
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

    // Repaints the view with the bitmap as it is now.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QColor m_background;
    int m_dpiX;
    int m_dpiY;
};

#endif
