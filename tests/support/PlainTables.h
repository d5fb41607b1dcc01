// The program's city and satellite tables read with the standard library
// alone, for the calc tests and benchmarks, which have no Qt: each city's
// site (latitude, longitude, altitude in km from the table's metres) and
// each satellite's orbital position, all in degrees.
#ifndef PARVOLIN_TESTS_PLAINTABLES_H
#define PARVOLIN_TESTS_PLAINTABLES_H

#include "calc/units.h"

#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace plain_tables {

struct City {
    long double lat, lon, altKm;
};

inline std::vector<std::string> CsvFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ','))
        fields.push_back(field);
    return fields;
}

// A number as the tables write it, whatever the process's locale.
inline long double ReadReal(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    long double value = 0;
    in >> value;
    return value;
}

// The rows after the header, each as its fields (a CR before the LF cut).
inline std::vector<std::vector<std::string>> Rows(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        rows.push_back(CsvFields(line));
    }
    return rows;
}

// municipios.csv: Cidade, Estado, Latitude, Longitude, Altitude (m).
inline std::vector<City> Cities(const std::string& dataDir)
{
    std::vector<City> cities;
    for (const auto& f : Rows(dataDir + "/municipios.csv"))
        if (f.size() >= 5)
            cities.push_back({ReadReal(f[2]), ReadReal(f[3]), calc::KilometresFromMetres(ReadReal(f[4]))});
    return cities;
}

// satelite.csv: Satelite, Posição.
inline std::vector<long double> Satellites(const std::string& dataDir)
{
    std::vector<long double> positions;
    for (const auto& f : Rows(dataDir + "/satelite.csv"))
        if (f.size() >= 2)
            positions.push_back(ReadReal(f[1]));
    return positions;
}

} // namespace plain_tables

#endif
