def chatty(feature):
    print("looking at", feature.getAttribute("name"))
