#pragma once
// A calculated series: what it computes (its kind and parameters) and from which sources, and the
// records it gives. Sources and results lie on fixed time grids like every series of the program:
// record i at start + i x cycle / 86400 (i from 0 here).

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace kv::functions {

// In the order of the function dialog's kind list.
enum class Kind : int { Scale = 0, ScaleSum = 1, DewPoint = 2, Mean = 3, AbsoluteHumidity = 4 };
constexpr int kKindCount = 5;
// At most this many functions in one function window.
constexpr int kMaxFunctions = 10;

// First of the five texts (name, then four description lines) of a kind in the string table.
int kindTextBase(Kind k);
// Short name used on the command line and in view files: scale, sum, dewpoint, mean, abshumidity.
QString kindKey(Kind k);
bool kindFromKey(const QString& key, Kind& k);
// How many sources a kind takes: the least and the most (sum: any number from one).
int minSources(Kind k);
int maxSources(Kind k);
// The unit a new function of this kind proposes (empty: the first source's unit).
QString defaultUnit(Kind k);

struct Definition {
    Kind kind = Kind::Scale;
    QString name;
    QString unit;
    int decimals = 1;
    double scale = 1.0;    // scaling kinds
    double offset = 0.0;
    int count = 10;        // mean: values per mean
};

// One source series, read where it is held (never copied).
struct Source {
    QString name;                          // for the question about error values
    std::shared_ptr<const void> holder;    // keeps the values alive
    const double* values = nullptr;        // value of record 0
    long long stride = 1;
    long long count = 0;
    double start = 0;                      // date serial of record 0
    double cycleSeconds = 0;

    double value(long long i) const { return values[i * stride]; }
    double time(long long i) const { return start + double(i) * cycleSeconds / 86400.0; }
    double lastTime() const { return time(count - 1); }
};

struct Result {
    std::shared_ptr<std::vector<double>> values = std::make_shared<std::vector<double>>();
    double start = 0;
    double cycleSeconds = 0;
    bool noCommonRange = false;    // the sources share no instant: no records
    bool calculationError = false; // a value could not be computed (it is an error value)
    long long count() const { return (long long)values->size(); }
    double time(long long i) const { return start + double(i) * cycleSeconds / 86400.0; }
};

// Error values among the sources: what to put in their place.
enum class ErrorValues { UseNextValid, Keep };

// The error value a result gets where the calculation itself fails (device code 6, "calculation
// error"), and where a series has no record at an instant (code 5, "no measured value").
double calculationErrorValue();
double noValueValue();
bool isErrorValue(double v);   // above 13056, as the export and the diagrams judge

// Name of the first source that has an error value inside the range the definition would use;
// empty when there is none (then the question need not be asked).
QString firstSourceWithErrorValues(const Definition& d, const QList<Source>& sources);

// Computes the function. The sources must number what the kind takes (else an empty result).
Result calculate(const Definition& d, const QList<Source>& sources, ErrorValues errors);

} // namespace kv::functions
