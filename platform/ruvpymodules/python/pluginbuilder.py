"""Helpers that the bridge binds to Python factory objects."""

import ruvobjects


def RUV_Bridge_FeatureOutput(self, feature, port="PYOUTPUT"):
    """Outputs a feature through the factory's engine bridge."""
    ruvobjects.outputFeature(self.__ruvbridge__, feature, port)


def RUV_GroupBy_TotalFeaturesPassedAlong(self):
    """How many features the factory has passed along so far."""
    return ruvobjects.totalFeaturesPassedAlong(self.__ruvbridge__)


class RUVMappingFile:
    """The mapping file of the running translation."""

    def fetchKeywordValues(self, keyword):
        """The keyword's values (list of str), or None when it is absent."""
        return ruvobjects.mappingFileKeywordValues(keyword)

    def fetchMacroValue(self, name):
        """The macro's value (str), or None when there is no such macro."""
        return ruvobjects.mappingFileMacroValue(name)
