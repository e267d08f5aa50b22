// Tables with inclusive index bounds: every access outside them raises ErrorCode 9,
// as every table of this program does.
#pragma once
#include <array>
#include <cstdint>

#include "common/error_code.h"

template <typename T, int Low, int High>
class Table {
 public:
  static constexpr int kLow = Low;
  static constexpr int kHigh = High;
  static constexpr int kSize = High - Low + 1;

  T& operator[](int index) { return values_[slot(index)]; }
  const T& operator[](int index) const { return values_[slot(index)]; }
  void fill(const T& value) { values_.fill(value); }
  static bool inBounds(int index) { return index >= Low && index <= High; }

 private:
  static int slot(int index) {
    if (!inBounds(index)) raiseError(kSubscriptOutOfRange);
    return index - Low;
  }
  std::array<T, kSize> values_{};
};

// A table of two or three indices, each with its own bounds, checked one by one.
template <typename T, int Low1, int High1, int Low2, int High2>
class Table2 {
 public:
  T& operator()(int i, int j) { return rows_[i][j]; }
  const T& operator()(int i, int j) const { return rows_[i][j]; }
  // One filled row copied into every row: no index to check.
  void fill(const T& value) {
    Table<T, Low2, High2> row;
    row.fill(value);
    rows_.fill(row);
  }

 private:
  Table<Table<T, Low2, High2>, Low1, High1> rows_{};
};

template <typename T, int Low1, int High1, int Low2, int High2, int Low3, int High3>
class Table3 {
 public:
  T& operator()(int i, int j, int k) { return planes_[i](j, k); }
  const T& operator()(int i, int j, int k) const { return planes_[i](j, k); }
  void fill(const T& value) {
    Table2<T, Low2, High2, Low3, High3> plane;
    plane.fill(value);
    planes_.fill(plane);
  }

 private:
  Table<Table2<T, Low2, High2, Low3, High3>, Low1, High1> planes_{};
};
