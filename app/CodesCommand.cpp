/*
 * Draws the station codes with Cairo, as one PDF with a page for each code or as separate PNG or
 * SVG files. RunCodes first encodes the whole set from the venue's address, then hands the codes
 * to the writer for the chosen format, and the formats share DrawCode for the picture itself.
 * Output goes to a ".tmp" file beside its target and is renamed by Publish once the write has
 * succeeded, or removed by Discard when it has not.
 */
#include "app/CodesCommand.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <iostream>

#include "engine/media/QrWriter.h"
#include "game/camera/StationCode.h"
#include "game/camera/Venue.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A point is 1/72 inch, so 210 mm / 25.4 * 72 = 595.28 and 297 mm gives 841.89.
constexpr double A4_WIDTH = 595.28, A4_HEIGHT = 841.89;  // points
// A whole number keeps the module edges on pixel borders, so squares come out sharp and equal.
constexpr double PNG_MODULE = 16;                          // pixels a module in PNG output

// Stations count from 0 in the code and from 1 on paper: index 0 is "Station 1".
std::string StationLabel(std::size_t aIndex) { return "Station " + std::to_string(aIndex + 1); }

// Draws the code (quiet zone included) with its top-left corner at (x, y) and
// the label centred under it.
void DrawCode(cairo_t* aCr, const eng::QrMatrix& aCode, double aX, double aY, double aSide, const std::string& aLabel,
              double aFontSize) {
    // aSide covers the quiet zone on both sides, so a module is smaller than aSide divided by the
    // code's own size.
    const double module = aSide / (aCode.size + 2 * eng::QR_QUIET_ZONE);
    cairo_set_source_rgb(aCr, 1, 1, 1);
    cairo_rectangle(aCr, aX, aY, aSide, aSide);
    cairo_fill(aCr);
    cairo_set_source_rgb(aCr, 0, 0, 0);
    // The loop only collects squares into the current path; nothing is painted until the single
    // fill below.
    for (int y = 0; y < aCode.size; ++y)
        for (int x = 0; x < aCode.size; ++x)
            if (aCode.IsDark(x, y))
                cairo_rectangle(aCr, aX + (x + eng::QR_QUIET_ZONE) * module, aY + (y + eng::QR_QUIET_ZONE) * module, module, module);
    // One path of touching squares: no hairline seams between modules.
    cairo_set_antialias(aCr, CAIRO_ANTIALIAS_NONE);
    cairo_fill(aCr);
    cairo_set_antialias(aCr, CAIRO_ANTIALIAS_DEFAULT);

    cairo_select_font_face(aCr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(aCr, aFontSize);
    cairo_text_extents_t extents;
    cairo_text_extents(aCr, aLabel.c_str(), &extents);
    // Centres the ink, not the text origin: with a side of 360, a width of 120 and a bearing of 2,
    // the text starts at 118 and its ink runs from 120 to 240. The baseline lies 1.2 font sizes
    // under the code, so callers must leave room there.
    cairo_move_to(aCr, aX + (aSide - extents.width) / 2 - extents.x_bearing, aY + aSide + aFontSize * 1.2);
    cairo_show_text(aCr, aLabel.c_str());
}

// A Cairo surface keeps its error once it has one, so a single look after finishing covers the
// writes before it. The message names the final path, not the temporary one.
bool Check(cairo_surface_t* aSurface, const std::string& aPath) {
    const cairo_status_t status = cairo_surface_status(aSurface);
    if (status == CAIRO_STATUS_SUCCESS) return true;
    std::cerr << "error: cannot write " << aPath << ": " << cairo_status_to_string(status) << "\n";
    return false;
}

// A write that failed leaves nothing behind.
void Discard(const std::string& aTemporary) {
    // The result is ignored on purpose: the caller has a failure to report already, and the file
    // may not exist.
    std::error_code ec;
    fs::remove(aTemporary, ec);
}

// The final file appears only once complete.
bool Publish(const std::string& aTemporary, const std::string& aPath) {
    // Both names are in the same folder, so this is a plain rename, and it replaces a file left by
    // an earlier run.
    std::error_code ec;
    fs::rename(aTemporary, aPath, ec);
    if (ec) {
        std::cerr << "error: cannot write " << aPath << ": " << ec.message() << "\n";
        Discard(aTemporary);
        return false;
    }
    std::cout << aPath << "\n";
    return true;
}

bool WritePng(const eng::QrMatrix& aCode, const std::string& aLabel, const std::string& aPath) {
    // For 33 modules including the quiet zone: side 528, font 44 and a picture 528 by 616, the
    // extra two font sizes being the strip for the label.
    const double side = PNG_MODULE * (aCode.size + 2 * eng::QR_QUIET_ZONE);
    const double font = side / 12;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(side), static_cast<int>(side + font * 2));
    cairo_t* cr = cairo_create(surface);
    // A fresh RGB24 surface is black; without this paint the black label would vanish in its
    // strip.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    DrawCode(cr, aCode, 0, 0, side, aLabel, font);
    cairo_destroy(cr);
    const std::string temporary = aPath + ".tmp";
    const cairo_status_t status = cairo_surface_write_to_png(surface, temporary.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::cerr << "error: cannot write " << aPath << ": " << cairo_status_to_string(status) << "\n";
        Discard(temporary);
        return false;
    }
    return Publish(temporary, aPath);
}

bool WriteSvg(const eng::QrMatrix& aCode, const std::string& aLabel, const std::string& aPath) {
    const double side = 360, font = 30;  // points; an SVG scales to any size
    const std::string temporary = aPath + ".tmp";
    cairo_surface_t* surface = cairo_svg_surface_create(temporary.c_str(), side, side + font * 2);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    DrawCode(cr, aCode, 0, 0, side, aLabel, font);
    cairo_destroy(cr);
    // Finishing writes out what Cairo still holds, so the status is worth checking only after it.
    cairo_surface_finish(surface);
    const bool ok = Check(surface, aPath);
    cairo_surface_destroy(surface);
    if (!ok) Discard(temporary);
    return ok && Publish(temporary, aPath);
}

}  // namespace

namespace {

// Cairo's text keeps font caches for the life of the process; a one-shot tool
// hands them back so that leak checkers see only its own memory.
struct FontCachesReleased {
    // Cairo must have no live objects when its static data is reset, and it goes before
    // fontconfig, whose data its fonts use.
    ~FontCachesReleased() {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

}  // namespace

int RunCodes(const CodesOptions& aOptions) {
    // Declared first so that it is destroyed last, on each way out of the function, after the
    // drawing is over.
    const FontCachesReleased releaseFontCaches;
    const auto venue = game::LoadVenueOrReport(aOptions.contentDir);
    if (!venue) return 1;
    std::error_code ec;
    fs::create_directories(aOptions.outDir, ec);
    if (ec) {
        std::cerr << "error: cannot make the folder " << aOptions.outDir << ": " << ec.message() << "\n";
        return 1;
    }
    // The whole set is encoded before the first file is written, so an address that is too long
    // leaves no partial set of codes.
    std::vector<eng::QrMatrix> codes;
    const auto& names = game::StationNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string error;
        auto code = eng::EncodeQr(game::StationCodeText(venue->address, static_cast<game::EDataStation>(i)),
                                  eng::PRINT_QR_ERROR_CORRECTION, error);
        if (!code) {
            std::cerr << "error: the venue address makes a code too long: " << error << "\n";
            return 1;
        }
        codes.push_back(std::move(*code));
    }

    if (aOptions.format == "pdf") {
        const std::string path = (fs::path(aOptions.outDir) / "station-codes.pdf").string();
        const std::string temporary = path + ".tmp";
        cairo_surface_t* surface = cairo_pdf_surface_create(temporary.c_str(), A4_WIDTH, A4_HEIGHT);
        cairo_t* cr = cairo_create(surface);
        const double side = 340;  // points: 12 cm, scannable from a few metres
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // On the page the code starts at 127.64 from the left and 210.95 from the top. The 40
            // points lift it above the middle to balance the label below.
            DrawCode(cr, codes[i], (A4_WIDTH - side) / 2, (A4_HEIGHT - side) / 2 - 40, side, StationLabel(i), 36);
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        const bool ok = Check(surface, path);
        cairo_surface_destroy(surface);
        if (!ok) {
            Discard(temporary);
            return 1;
        }
        return Publish(temporary, path) ? 0 : 1;
    }
    // The loop ends at the first file that fails; those published before it stay.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string path = (fs::path(aOptions.outDir) / (std::string(names[i]) + "." + aOptions.format)).string();
        const bool ok = aOptions.format == "png" ? WritePng(codes[i], StationLabel(i), path) : WriteSvg(codes[i], StationLabel(i), path);
        if (!ok) return 1;
    }
    return 0;
}

}  // namespace app
