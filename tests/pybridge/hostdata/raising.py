class Fails:
    def input(self, feature):
        raise ValueError("cannot handle " + feature.getAttribute("name"))
