#include "formats/CityIndexHtml.h"

#include "formats/HtmlText.h"

#include <QCollator>
#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <map>

QByteArray FileNameHref(const QString& fileName)
{
    return QUrl::toPercentEncoding(fileName);
}

QByteArray CityIndexHtml(const std::vector<CityPageLink>& links)
{
    // States in alphabetical order, cities in the order of Portuguese
    // dictionaries (accents do not send "Ávila" after "Zé Doca").
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    std::map<QString, std::vector<const CityPageLink*>> byState;
    for (const CityPageLink& link : links)
        byState[link.state].push_back(&link);

    QByteArray out;
    out += "<html>\r\n<head>\r\n";
    out += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n";
    out += "<title>" + HtmlTextBytes(QStringLiteral("Ângulos de apontamento por cidade")) + "</title>\r\n";
    out += "</head>\r\n<body>\r\n";
    out += "<h1>" + HtmlTextBytes(QStringLiteral("Ângulos de apontamento por cidade")) + "</h1>\r\n";
    out += "<p>" + HtmlTextBytes(QStringLiteral("A coluna Hora Az. de cada página está no horário da própria cidade."))
           + "</p>\r\n";
    for (auto& [state, cities] : byState) {
        std::stable_sort(cities.begin(), cities.end(), [&](const CityPageLink* a, const CityPageLink* b) {
            return collator.compare(a->city, b->city) < 0;
        });
        const QString heading = state.trimmed().isEmpty() ? QStringLiteral("(sem estado)") : state;
        out += "<h2>" + HtmlTextBytes(heading) + "</h2>\r\n<ul>\r\n";
        for (const CityPageLink* link : cities)
            out += "<li><a href=\"" + FileNameHref(link->fileName) + "\">" + HtmlTextBytes(link->city)
                   + "</a></li>\r\n";
        out += "</ul>\r\n";
    }
    out += "</body>\r\n</html>\r\n";
    return out;
}
