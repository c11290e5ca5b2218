#pragma once
// The functions of one window as one data set, so the data table, the export and the table report
// show them as they show a logger's series: the first function's records give the time grid, every
// further function is read on it as a source is (its latest record not after each instant), and an
// instant where a function has no record holds the error value "no measured value".

#include "data/LoggerDaten.h"
#include "functions/Function.h"

namespace kv::functions {

struct Column {
    Definition definition;
    Result result;
};

// Series s of the data set is function s; its designation is the function's name, its unit and
// decimal places the function's. An empty list, or a first function without records, gives a data
// set without records (the series are still described).
void fillData(LoggerDaten& d, const QList<Column>& columns);

// Series `kanal` (from 1) of a data set as a function source.
Source sourceFromData(const LoggerDaten& d, int kanal, const QString& name);
// A function's result as a source for further functions.
Source sourceFromResult(const Result& r, const QString& name);

} // namespace kv::functions
