' POST scores with the right password while the results file cannot be read: said so.
Sub CaseRequest()
    HostFailReads = True
    AskScores "secret"
End Sub

Sub CaseChecks()
    HostCheck "says it", HostShows("The results file could not be read.")
    HostCheck "lock released", Application.Balanced
    HostCheck "page complete", HostShows("</html>")
End Sub
