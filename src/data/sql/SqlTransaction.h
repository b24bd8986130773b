#pragma once

class SqlExecutor;

// One transaction on one connection: begun at construction, rolled back at
// destruction unless committed, so an error half-way leaves the file as it was.
class SqlTransaction {
public:
    explicit SqlTransaction(const SqlExecutor& executor);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    // Throws DatabaseError when the commit fails; the transaction is then rolled back.
    void Commit();

private:
    const SqlExecutor& executor_;
    bool active_ = false;
};
