// Any bytes as a coefficient file: the reader refuses them with a
// ModelError or gives a model whose every answer, at the sites and years
// asked, is a finite field or a ModelError, never an infinity, a NaN or
// another exception. Seed it with data/WMM2025.COF.
#include "calc/magnetic.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const calc::MagneticModel model = calc::MagneticModel::Parse(text);
        if (!(model.epoch() >= calc::kMagneticEarliestEpoch && model.epoch() <= calc::kMagneticLatestEpoch))
            std::abort();
        const struct {
            double lat, lon, heightKm;
        } points[] = {{-23.55, -46.63, 0.76}, {90, 0, 0}, {-90, 180, 0}, {0, 0, -1}, {45, -120, 850}, {-3.1, -60, 0.1}};
        for (const auto& p : points) {
            for (const double dt : {0.0, 2.5, 4.999}) {
                try {
                    const calc::MagneticField f = model.at(p.lat, p.lon, p.heightKm, model.epoch() + dt);
                    if (!std::isfinite(f.declination) || !std::isfinite(f.inclination) || !std::isfinite(f.total)
                        || !(f.horizontal > 0) || std::fabs(f.declination) > 180)
                        std::abort();
                } catch (const calc::ModelError& e) {
                    if (e.kind != calc::ModelError::Kind::Outside)
                        std::abort();
                }
            }
        }
    } catch (const calc::ModelError& e) {
        if (e.line < 0 || e.kind == calc::ModelError::Kind::Outside
            || (e.kind == calc::ModelError::Kind::TooLarge) != (size > calc::kMaxCoefficientFileBytes))
            std::abort();
    }
    return 0;
}
