' GET ?view=scores: the password form and no result.
Sub CaseRequest()
    HostGet "view=scores"
End Sub

Sub CaseChecks()
    HostCheck "password field", HostShows("<input type=""password"" name=""exam_password""")
    HostCheck "posts to the scores view", HostShows("name=""exam_mode"" value=""scores""")
    HostCheck "no results", Not HostShows("<table")
    HostCheck "no names", Not HostShows("Ann Lee") And Not HostShows("Bob")
    HostCheck "nothing written", HostWrites = 0
End Sub
