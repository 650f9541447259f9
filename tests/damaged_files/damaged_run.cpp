#include "damaged_run.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_base/file.hpp"
#include "corvane_base/fnv.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace corvane::damaged_files {
namespace {

constexpr std::size_t default_rounds = 6;
constexpr std::size_t default_seed = 1;
constexpr std::size_t default_read_seconds = 60;

/// Ends the program when one read goes on past its time, which a hang or a runaway loop would.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    void start(std::string what) {
        std::lock_guard lock(mutex_);
        what_ = std::move(what);
        deadline_ = std::chrono::steady_clock::now() + limit_;
        running_ = true;
        changed_.notify_all();
    }
    void stop() {
        std::lock_guard lock(mutex_);
        running_ = false;
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (running_ && std::chrono::steady_clock::now() >= deadline_) {
                std::fprintf(stderr, "a read took more than %lld s: %s\n", static_cast<long long>(limit_.count()),
                             what_.c_str());
                std::_Exit(3);
            }
            changed_.wait_for(lock, std::chrono::milliseconds(200));
        }
    }

    std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string what_;
    std::chrono::steady_clock::time_point deadline_;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

/// Without the atomic writer's sync, which would cost more than most reads.
void write_in_flight(const std::filesystem::path& path, const Bytes& input) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

std::filesystem::path keep_folder() {
    if (const char* folder = std::getenv("LUMENFOLD_MUTATION_KEEP"); folder && *folder) return folder;
    return std::filesystem::temp_directory_path();
}

std::string file_part(std::string_view name) {
    std::string part;
    for (char c : name) part += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return part;
}

} // namespace

std::size_t environment_number(const char* name, std::size_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::stoull(value) : fallback;
}

RunCounts run_damaged_reads(std::string_view reader, std::span<const GoodFile> files, const Damage& damage,
                            const Read& read) {
    const std::size_t rounds = environment_number("LUMENFOLD_MUTATION_ROUNDS", default_rounds);
    const std::uint64_t seed = environment_number("LUMENFOLD_MUTATION_SEED", default_seed);
    Watchdog watchdog(std::chrono::seconds(environment_number("LUMENFOLD_MUTATION_SECONDS", default_read_seconds)));
    // A program that a read ends leaves its input here: sanitizers and signals end it without unwinding.
    const std::filesystem::path in_flight = keep_folder() / fmt::format("damaged-{}-last", file_part(reader));
    std::vector<GoodFile> replayed;
    if (const char* input = std::getenv("LUMENFOLD_MUTATION_INPUT"); input && *input)
        replayed.push_back({input, read_file(input, std::uint64_t{1} << 30).value()});
    if (!replayed.empty()) files = replayed;
    RunCounts counts;
    for (const GoodFile& file : files) {
        for (std::size_t round = 0; round <= (replayed.empty() ? rounds : 0); ++round) {
            Bytes input = file.bytes;
            if (round > 0) {
                Mutator mutator(fnv1a(file.name, fnv1a(reader, seed)) + round);
                input = damage(mutator, std::move(input));
            }
            const std::string what = fmt::format("{} of {}, round {} of seed {}", reader, file.name, round, seed);
            write_in_flight(in_flight, input);
            watchdog.start(what);
            bool accepted = false;
            const std::optional<std::string> fault = read(input, accepted);
            watchdog.stop();
            ++counts.inputs;
            counts.accepted += accepted;
            if (round == 0 && replayed.empty() && !fault && !accepted)
                ADD_FAILURE() << "the good file is refused: " << what;
            if (fault) {
                const std::filesystem::path kept = keep_folder() / fmt::format("damaged-{}-{}-{}-{}", file_part(reader),
                                                                               file_part(file.name), seed, round);
                (void)write_file_atomically(kept, input);
                ADD_FAILURE() << what << ": " << *fault << "\nthe input is kept in " << kept.string();
            }
        }
    }
    std::printf("%.*s: %zu inputs, %zu accepted, %zu good files, %zu rounds, seed %llu\n",
                static_cast<int>(reader.size()), reader.data(), counts.inputs, counts.accepted, files.size(), rounds,
                static_cast<unsigned long long>(seed));
    return counts;
}

Damage json_damage() {
    return [](Mutator& mutator, Bytes good) {
        std::string damaged = mutator.json(std::string(good.begin(), good.end()));
        return Bytes(damaged.begin(), damaged.end());
    };
}

Damage xml_damage() {
    return [](Mutator& mutator, Bytes good) {
        std::string damaged = mutator.xml(std::string(good.begin(), good.end()));
        return Bytes(damaged.begin(), damaged.end());
    };
}

Damage byte_damage() {
    return [](Mutator& mutator, Bytes good) { return mutator.bytes(std::move(good)); };
}

} // namespace corvane::damaged_files
