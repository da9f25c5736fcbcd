def broken(feature:
    pass
