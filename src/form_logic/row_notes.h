// What the form cannot show as a value of its own, shown as such: a row the device did not print
// (another firmware) is disabled with a note, and a sensor item the device holds in another shape
// than ten fields is read-only with a note naming what it holds. Neither is ever written: the
// composition passes absent rows over and carries an odd item unchanged; choosing Off or On in
// an odd item's switch replaces the item, and its fields open for editing.
//
// UI thread only. Texts in the user's language (section "Absent").
#pragma once

#include <set>
#include <string>

#include "catalogue/param_table.h"
#include "texts/form.h"

class RowNotes {
 public:
  // After values were put on the form: every row's control is enabled or disabled and noted by
  // whether the source printed the row, every sensor item by whether it is odd.
  void Show(Form& form, const ParamTable& params, const ListParamTable& lists) {
    ShowRows(form, params);
    ShowItems(form, lists);
  }
  void ShowRows(Form& form, const ParamTable& params);
  void ShowItems(Form& form, const ListParamTable& lists);
  // A switch of the sensor list was chosen: an odd item whose switch now holds a choice is being
  // replaced, and its fields open.
  void SwitchChosen(Form& form);
  // The rows shown disabled now, and the sensor items shown read-only.
  const std::set<std::string>& AbsentRows() const { return absentRows_; }
  const std::set<int>& OddItems() const { return oddItems_; }

 private:
  std::set<std::string> absentRows_;  // rows shown disabled now
  std::set<int> oddItems_;
};

// Gives the sensor table's column heads ("SensorHead0" to "SensorHead10") their tips, which name
// each column and what its codes mean.
void ShowSensorColumnTips(Form& form);
