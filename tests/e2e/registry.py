# The table of end-to-end cases: name -> function(session). Case modules fill it.
CASES = {}


def case(name):
    def register(function):
        CASES[name] = function
        return function

    return register


def cases(prefix, table, function):
    """Registers one case per row of table ({suffix: row}), each calling function(session, row)."""
    for suffix, row in table.items():
        CASES[f"{prefix}.{suffix}"] = lambda session, row=row: function(session, row)
