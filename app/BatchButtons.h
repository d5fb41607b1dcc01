// The batch export buttons of the page "Planilhas" ("Por cidade", "Por
// satélite", "Grade") and their handlers; the work itself is in batch/.
#ifndef PARVOLIN_UNIT1BATCH_H
#define PARVOLIN_UNIT1BATCH_H

class TForm1;

// Builds the buttons under "Gravar", after it in the tab order, and
// connects them to their handlers.
void SetUpBatchButtons(TForm1& form);

#endif
