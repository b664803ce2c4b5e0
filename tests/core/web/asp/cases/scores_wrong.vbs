' POST scores with the password in other letter case: refused, no result shown.
Sub CaseRequest()
    AskScores "Secret"
End Sub

Sub CaseChecks()
    HostCheck "refused", HostShows("The password is not correct.")
    HostCheck "asks again", HostShows("<input type=""password"" name=""exam_password""")
    HostCheck "no results", Not HostShows("<table")
    HostCheck "no names", Not HostShows("Ann Lee") And Not HostShows("Bob")
End Sub
