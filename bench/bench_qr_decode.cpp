// QR decoding: the desktop's reader, the page's (zxing-wasm with the page's
// options, run in node) and ZBar (zbarimg) on the same corpus of camera-like
// pictures (bench/QrCorpus.h), and the latency from a 1280x720 camera picture
// arriving to the finished callback on the main thread.
// Run it on one core for the figures: taskset -c 2 build/bench/bench_qr_decode
//
// Reported: pictures read, wrong texts and pictures per second for each
// reader, each one's speed as a multiple of ZBar's, and the latency's median
// and 99th percentile. Every reader gets the same JPEG files; ours also in
// memory. SKYHUNT_QR_CORPUS_SEED and SKYHUNT_QR_CORPUS_SIZE make another
// corpus (a held-out one, to check figures tuned on the default);
// SKYHUNT_QR_CORPUS_DIR keeps its files in that folder, with a PNG of each
// picture as it was made.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "bench/QrCorpus.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/PictureFile.h"
#include "engine/media/QrDecoder.h"
#include "engine/media/QrPicture.h"
#include "engine/media/QrReader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Both values go to MakeCorpus and are printed in the closing summary, so a set of figures shows
// which corpus it came from.
constexpr int CORPUS_SIZE = 300;
constexpr std::uint32_t CORPUS_SEED = 20261224;

long EnvNumber(const char* aName, long aDefault) {
    const char* value = std::getenv(aName);
    return value && *value ? std::strtol(value, nullptr, 10) : aDefault;
}
const int gCorpusSize = static_cast<int>(EnvNumber("SKYHUNT_QR_CORPUS_SIZE", CORPUS_SIZE));
const auto gCorpusSeed = static_cast<std::uint32_t>(EnvNumber("SKYHUNT_QR_CORPUS_SEED", CORPUS_SEED));

double ThreadCpuSeconds();

struct Corpus {
    std::vector<bench::CorpusPicture> pictures;  // as the files hold them (JPEG round trip)
    std::vector<std::string> files;
    std::vector<double> stretchSeconds;  // the game's work for the page's second look at each picture
    fs::path dir;
    bool keep = false;

    Corpus() {
        const char* kept = std::getenv("SKYHUNT_QR_CORPUS_DIR");
        keep = kept && *kept;
        dir = keep ? fs::path(kept) : fs::temp_directory_path() / ("skyhunt_qr_corpus_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        pictures = bench::MakeCorpus(gCorpusSize, gCorpusSeed);
        for (auto& picture : pictures) {
            const auto bytes = eng::EncodeJpeg(picture.image, 92);
            const std::string path = (dir / (picture.name + ".jpg")).string();
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            files.push_back(path);
            std::string error;
            if (keep && !eng::SavePng(picture.image, (dir / (picture.name + ".png")).string(), error)) std::fprintf(stderr, "%s\n", error.c_str());
            picture.image = *eng::DecodePicture(bytes.data(), bytes.size(), error);
            // What the page's reader is handed: the camera's picture, RGBA (the file's pixels here).
            std::ofstream rgba(path + ".rgba", std::ios::binary);
            rgba << picture.image.width << ' ' << picture.image.height << '\n';
            rgba.write(reinterpret_cast<const char*>(picture.image.pixels.data()), static_cast<std::streamsize>(picture.image.pixels.size()));
            // What the page reads when the picture shows no code: the game's stretched luminance.
            const double cpuStart = ThreadCpuSeconds();
            std::vector<unsigned char> luminance, stretched;
            eng::ToLuminance(picture.image, luminance);
            eng::StretchLocalContrast(luminance, picture.image.width, picture.image.height, stretched);
            stretchSeconds.push_back(ThreadCpuSeconds() - cpuStart);
            std::ofstream out(path + ".stretched", std::ios::binary);
            out << picture.image.width << ' ' << picture.image.height << '\n';
            out.write(reinterpret_cast<const char*>(stretched.data()), static_cast<std::streamsize>(stretched.size()));
        }
    }
    ~Corpus() {
        if (!keep) fs::remove_all(dir);
    }
};

// Built on the first call and kept until the program exits, when the destructor removes the files.
// The first call is slow, so each benchmark makes one before its timed loop.
Corpus& TheCorpus() {
    static Corpus corpus;
    return corpus;
}

// One reader's result. read and missed count pictures, while wrong counts texts, so a single
// picture can add several to wrong.
struct Score {
    int read = 0, wrong = 0, missed = 0;
    double picturesPerSecond = 0;     // wall clock
    double picturesPerCpuSecond = 0;  // the reader's own CPU time: fair on a loaded machine
    std::map<std::string, int> missedByKind;
};
// Keyed by the reader's display name; main looks up two of these names literally, so they must
// match the ones given to Report.
std::map<std::string, Score> gScores;

// Scores one reader's texts for each picture of the corpus.
Score Judge(const std::vector<std::vector<std::string>>& aTexts) {
    // aTexts must have one entry for each picture, in corpus order. A picture counts as read if
    // one of its texts equals the expected one, and every other text counts as wrong. With "A"
    // expected, the texts "A", "A" and "B" give one read and one wrong.
    Score score;
    const auto& pictures = TheCorpus().pictures;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& texts = aTexts[i];
        const std::string& expected = pictures[i].expected;
        bool right = false;
        for (const auto& t : texts) {
            if (t == expected) right = true;
            else ++score.wrong;
        }
        // A picture without a code has an empty expected text: finding nothing there is no miss,
        // and a non-empty text found there has already counted as wrong.
        if (right) ++score.read;
        else if (!expected.empty()) {
            ++score.missed;
            // The kind is the picture's name without its first five characters. substr throws on a
            // shorter name, so names from MakeCorpus must keep a prefix of that length.
            ++score.missedByKind[pictures[i].name.substr(5)];
        }
    }
    return score;
}

// CPU seconds of this thread, and of the finished child processes.
double ThreadCpuSeconds() {
    // Work done on other threads is not in this clock, so the figure covers a reader only as far
    // as it runs on the calling thread.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ChildrenCpuSeconds() {
    rusage usage{};
    // A child's time is added only once it has been waited for, so the caller must close the pipe
    // before taking the second reading.
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// aSeconds and aCpuSeconds must cover one pass over the whole corpus: 300 pictures in 1.5 s give
// 200 pictures per second. A later report under the same name replaces the earlier one.
void Report(benchmark::State& aState, const std::string& aName, Score aScore, double aSeconds, double aCpuSeconds) {
    aScore.picturesPerSecond = static_cast<double>(TheCorpus().pictures.size()) / aSeconds;
    aScore.picturesPerCpuSecond = static_cast<double>(TheCorpus().pictures.size()) / aCpuSeconds;
    aState.counters["pictures_per_cpu_s"] = aScore.picturesPerCpuSecond;
    aState.counters["read"] = aScore.read;
    aState.counters["wrong"] = aScore.wrong;
    aState.counters["pictures_per_s"] = aScore.picturesPerSecond;
    gScores[aName] = aScore;
}

// Times one pass over the corpus; aRead gives the texts of picture i.
template <class F>
void TimeOurs(benchmark::State& aState, const std::string& aName, F aRead) {
    // This call builds the corpus if nothing has yet, which keeps that work out of the timing
    // below.
    const std::size_t count = TheCorpus().pictures.size();
    std::vector<std::vector<std::string>> texts(count);
    double seconds = 0, cpu = 0;
    for (auto _ : aState) {
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        for (std::size_t i = 0; i < count; ++i) {
            // Without this, a second iteration would add its texts to those of the first, and
            // Judge would count them again.
            texts[i].clear();
            for (auto& found : aRead(i)) texts[i].push_back(std::move(found.text));
        }
        // Assigned rather than summed: after several iterations, the figures are those of the last
        // pass, as Report expects.
        cpu = ThreadCpuSeconds() - cpuStart;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(aState, aName, Judge(texts), seconds, cpu);
}

void BM_OursInMemory(benchmark::State& aState) {
    TimeOurs(aState, "ours (in memory)", [](std::size_t i) { return eng::ReadQrCodes(TheCorpus().pictures[i].image); });
}

void BM_OursFromFiles(benchmark::State& aState) {
    TimeOurs(aState, "ours (files)", [](std::size_t i) {
        std::string error;
        auto picture = eng::LoadPicture(TheCorpus().files[i], error);
        // A file that can't be loaded gives no texts, so it scores as a miss if its picture has a
        // code.
        return picture ? eng::ReadQrCodes(*picture) : std::vector<eng::QrFound>{};
    });
}

// Runs aCommand with every file of the corpus after it, in one process;
// gives its output and times it (the child's CPU time, and the wall clock).
std::string RunOverFiles(std::string aCommand, double& aSeconds, double& aCpuSeconds) {
    for (const auto& f : TheCorpus().files) aCommand += " '" + f + "'";
    aCommand += " 2>/dev/null";
    const auto start = Clock::now();
    const double cpuStart = ChildrenCpuSeconds();
    std::string out;
    if (FILE* pipe = popen(aCommand.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    aCpuSeconds = ChildrenCpuSeconds() - cpuStart;
    aSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return out;
}

// zbarimg over every file in one process; its XML output names each file.
void BM_ZBar(benchmark::State& aState) {
    const auto& files = TheCorpus().files;
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) {
        aState.SkipWithError("zbarimg is not installed (scripts/bench installs zbar-tools)");
        return;
    }
    std::vector<std::vector<std::string>> texts(files.size());
    double seconds = 0, cpu = 0;
    for (auto _ : aState) {
        const std::string xml = RunOverFiles("zbarimg -q --xml -Sdisable -Sqrcode.enable", seconds, cpu);
        std::map<std::string, std::size_t> index;
        for (std::size_t i = 0; i < files.size(); ++i) index[files[i]] = i;
        std::size_t at = 0, current = files.size();
        for (;;) {
            const std::size_t source = xml.find("<source href='", at), data = xml.find("<data><![CDATA[", at);
            if (source == std::string::npos && data == std::string::npos) break;
            if (source < data) {
                const std::size_t begin = source + 14, end = xml.find('\'', begin);
                const auto it = index.find(xml.substr(begin, end - begin));
                current = it == index.end() ? files.size() : it->second;
                at = end;
            } else {
                const std::size_t begin = data + 15, end = xml.find("]]></data>", begin);
                if (current < files.size()) texts[current].push_back(xml.substr(begin, end - begin));
                at = end;
            }
        }
    }
    Report(aState, "zbar (files)", Judge(texts), seconds, cpu);
}

// The page's reader: zxing-wasm with the page's options in node over every
// file in one process (bench/browser/page_qr_reader.mjs), with the page's
// second look at a picture without a code (its stretched luminance, made by
// the game's code here and timed, counted where the page would make it). It
// is handed each picture as the page hands it the camera's: RGBA pixels, the
// file decoded by the game's code (timed and counted, as for ours from files;
// zxing-wasm's own JPEG decoding, which the page never uses, took as long as
// its reading). It gives each code's bytes, judged as the game judges what the
// page hands over.
void BM_PageFromFiles(benchmark::State& aState) {
    const auto& files = TheCorpus().files;
    if (std::system("command -v node >/dev/null 2>&1") != 0) {
        aState.SkipWithError("node is not installed (scripts/setup --web installs it)");
        return;
    }
    std::vector<std::vector<std::string>> texts(files.size());
    double seconds = 0, cpu = 0;
    std::string out;
    // The module compiled whole and optimised as it loads (not timed), as a
    // page that has read for a while runs it: else the first pictures' reads
    // pay its compiling (a quarter more over these 209 pictures).
    const char* node = "node --no-experimental-fetch --no-liftoff --no-wasm-lazy-compilation";
    for (auto _ : aState) out = RunOverFiles(std::string(node) + " '" SKYHUNT_PAGE_QR_READER "'", seconds, cpu);
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < files.size(); ++i) index[files[i]] = i;
    std::size_t lines = 0;
    // The game's own work: decoding the files (timed here, as for ours from files), and the second looks.
    const double decodeStart = ThreadCpuSeconds();
    for (const auto& file : files) {
        std::string error;
        benchmark::DoNotOptimize(eng::LoadPicture(file, error));
    }
    double gameWork = ThreadCpuSeconds() - decodeStart;
    for (std::size_t at = 0; at < out.size();) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        const std::size_t tab = line.find('\t');
        if (line.compare(0, tab, "reading") == 0 && tab != std::string::npos) {
            // The reader's own time, without node's start and the files' reading, which a phone never pays.
            cpu = std::strtod(line.c_str() + tab + 1, nullptr);
            seconds = std::strtod(line.c_str() + line.find('\t', tab + 1) + 1, nullptr);
            continue;
        }
        const auto it = index.find(line.substr(0, tab));
        if (tab == std::string::npos || it == index.end()) continue;
        ++lines;
        const std::size_t second = line.find('\t', tab + 1);
        if (second != std::string::npos) gameWork += TheCorpus().stretchSeconds[it->second];
        const std::size_t codesEnd = second == std::string::npos ? line.size() : second;
        std::size_t word = tab + 1;
        while (word < codesEnd) {
            std::size_t stop = line.find(' ', word);
            if (stop == std::string::npos || stop > codesEnd) stop = codesEnd;
            std::string bytes;
            for (std::size_t k = word; k + 1 < stop; k += 2) bytes += static_cast<char>(std::stoi(line.substr(k, 2), nullptr, 16));
            word = stop + 1;
            if (bytes.size() <= eng::MAX_QR_TEXT * 4 && eng::IsValidUtf8(bytes)) texts[it->second].push_back(std::move(bytes));
        }
    }
    if (lines != files.size()) {
        aState.SkipWithError("the page's reader did not answer for every file (scripts/web installs zxing-wasm)");
        return;
    }
    Report(aState, "page (files)", Judge(texts), seconds + gameWork, cpu + gameWork);
}

// From a 1280x720 picture handed to the decoder to its callback on the main
// thread, which polls as a frame loop's start would, every half millisecond.
void BM_Latency1280x720(benchmark::State& aState) {
    // Points into the corpus, whose pictures stay in place once it is built.
    std::vector<const eng::Bitmap*> frames;
    for (const auto& p : TheCorpus().pictures)
        if (p.image.width == 1280 && p.image.height == 720 && !p.expected.empty()) frames.push_back(&p.image);
    eng::World world;
    eng::AddMediaSystems(world);
    auto& decoder = world.Get<eng::QrDecoder>();
    decoder.SetWaitForResults(false);
    bool called = false;
    decoder.onFinished.AddListener([&](const std::string&, const eng::Vector3&) { called = true; });
    eng::Log::SetStderrEnabled(false);  // no camera here: pictures are handed over directly
    decoder.StartWork();
    eng::Log::SetStderrEnabled(true);
    std::vector<double> latencies;
    std::size_t next = 0;
    for (auto _ : aState) {
        // Goes round the frames again when there are more iterations than frames: with 3 frames
        // the order is 0, 1, 2, 0.
        const eng::Bitmap& frame = *frames[next++ % frames.size()];
        called = false;
        decoder.SetDecoding(false);
        const auto start = Clock::now();
        decoder.Submit(frame);
        for (;;) {
            const bool finished = !decoder.IsBusy();  // asked first: a result stored before this is handed over below
            decoder.Deliver();
            // A picture in which no code is found brings no callback, so the decoder being done
            // ends the wait too, and that time is counted as a latency as well.
            if (called || finished) break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(latencies.begin(), latencies.end());
    // Needs the sorted list. With 200 latencies, 0.5 picks index 100 and 0.99 picks index 198; the
    // minimum keeps a q of 1 inside the list.
    const auto at = [&](double q) { return latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(q * static_cast<double>(latencies.size())))]; };
    aState.counters["median_ms"] = at(0.5);
    aState.counters["p99_ms"] = at(0.99);
    aState.counters["pictures"] = static_cast<double>(frames.size());
}

BENCHMARK(BM_OursInMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OursFromFiles)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZBar)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageFromFiles)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Latency1280x720)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nCorpus: %d pictures from seed %u (JPEG quality 92), %zu with a code\n", gCorpusSize, gCorpusSeed,
                static_cast<std::size_t>(std::count_if(TheCorpus().pictures.begin(), TheCorpus().pictures.end(),
                                                       [](const auto& p) { return !p.expected.empty(); })));
    for (const auto& [name, score] : gScores) {
        std::printf("%-18s read %3d  missed %3d  wrong %d  %.1f pictures/s (%.1f a CPU second)  missed by kind:", name.c_str(),
                    score.read, score.missed, score.wrong, score.picturesPerSecond, score.picturesPerCpuSecond);
        for (const auto& [kind, count] : score.missedByKind) std::printf(" %s %d", kind.c_str(), count);
        std::printf("\n");
    }
    const auto zbar = gScores.find("zbar (files)");
    for (const char* reader : {"ours (files)", "page (files)"}) {
        const auto it = gScores.find(reader);
        if (zbar == gScores.end() || it == gScores.end() || zbar->second.picturesPerSecond <= 0) continue;
        std::printf("%s / zbar, same files: %.2fx the pictures per second (%.2fx a CPU second), %+d pictures read\n", reader,
                    it->second.picturesPerSecond / zbar->second.picturesPerSecond,
                    it->second.picturesPerCpuSecond / zbar->second.picturesPerCpuSecond, it->second.read - zbar->second.read);
    }
    return 0;
}
