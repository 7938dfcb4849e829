# The x11 cases by name; each module registers its own with @case.
CASES = {}


def case(name):
    def register(function):
        CASES[name] = function
        return function
    return register
