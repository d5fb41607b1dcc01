#include "app/ImageView.h"

#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent), m_dpiX(logicalDpiX()), m_dpiY(logicalDpiY()) {}

void ImageView::setBitmap(const QImage& image)
{
    m_image = image;
    refresh();
}

void ImageView::setResolution(int dpiX, int dpiY)
{
    if (dpiX != 0)
        m_dpiX = dpiX;
    if (dpiY != 0)
        m_dpiY = dpiY;
}

void ImageView::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void ImageView::refresh()
{
    update();
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_background.isValid())
        p.fillRect(rect(), m_background);
    if (m_image.isNull())
        return;
    p.drawImage((width() - m_image.width()) / 2, (height() - m_image.height()) / 2, m_image);
}
