// SPDX-License-Identifier: Apache-2.0
#include "fleet_store/sql_connection.h"

#include "fleet_store/fleet_store.h"

namespace vudero::fleet {

SqlTransaction::SqlTransaction(SqlConnection& connection, TransactionMode mode) : connection_(connection) {
  const SqlPhrases& phrases = connection_.Phrases();
  connection_.Execute(mode == TransactionMode::Write ? phrases.beginWrite : phrases.beginRead);
}

SqlTransaction::~SqlTransaction() {
  if (!open_) return;
  try {
    connection_.Execute("ROLLBACK");
  } catch (const StoreError&) {
    // A failed statement may have rolled back already, or the connection
    // is lost, which ends the transaction too.
  }
}

void SqlTransaction::Commit() {
  connection_.Execute("COMMIT");
  open_ = false;
}

}  // namespace vudero::fleet
